#pragma once
// What the house advert service shows: its pages (tips, credits, invitations), the sprites
// and colours it draws them with, and its timings. Read from a JSON file of the game's.
#include "engine/core/Math.h"
#include "engine/ui/Theme.h"

#include <optional>
#include <string>
#include <vector>

namespace talom::engine {

// One house advert: a full page for the full-screen kinds and one line for the banner.
struct HouseCreative {
    std::string kicker; // the small heading above the title ("SURVIVAL TIP")
    std::string title;  // the page's title
    std::string body;   // the page's text (markup allowed)
    std::string banner; // the banner's one line
    std::string icon;   // the sprite beside the title and on the banner
    Colour accent = Colour::White();
};

// The sprites and colours of the pages.
struct HouseAdStyle {
    std::string panel = "ui/panel";
    std::string button = "ui/button";
    std::string primaryButton = "ui/button_primary";
    std::string closeIcon = "icons/close";
    std::string plate = "ui/panel_plate";
    Colour backdrop = Theme::DEEPEST.WithAlpha(0.96f);
    Colour strip = Theme::PANEL.WithAlpha(0.97f);
    Colour border = Theme::BORDER;
    Colour body = Theme::BODY;
    Colour muted = Theme::MUTED;
    Colour reward = Theme::REWARD;
    Colour success = Theme::SUCCESS;
};

struct HouseAdContent {
    std::vector<HouseCreative> creatives;
    HouseAdStyle style;
    // An advert is in a random while after it is asked for, between these (seconds).
    float minLoadSeconds = 0.6f;
    float maxLoadSeconds = 2.0f;
    // A rewarded advert pays after this long on screen.
    float rewardSeconds = 5;
    // The drawing layer of the banner (above dialogues, below the fader: a screen change dims it).
    int sortingOrder = 980;
    // The drawing layer of a full-screen page: over the fader, since a page is often put up
    // as the screen changes behind it, and its close button must answer the first tap.
    int pageSortingOrder = 1050;
    // The band the banner takes at the top of the canvas.
    float bannerHeight = 150;

    // Reads the pages from JSON text: {"creatives": [{"kicker", "title", "body", "banner",
    // "icon", "accent": "#RRGGBB"}, ...]}. On a fault, none and `error` says what and where.
    static std::optional<HouseAdContent> Parse(const std::string& text, std::string& error);
};

} // namespace talom::engine
