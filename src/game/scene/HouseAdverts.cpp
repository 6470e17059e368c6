/*
 * Builds the house advert service from a JSON file under the Database's content root. MakeService
 * passes the file's path to LoadContent, which parses the pages and adds the game's sprites and
 * colours, and the service takes the result with the seed. When reading or parsing fails, the
 * content keeps its defaults but still gets the look.
 */
#include "game/scene/HouseAdverts.h"

#include "engine/ads/HouseAdService.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiKit.h"
#include "game/data/Database.h"

namespace talom::game {

using namespace engine;

HouseAdContent HouseAdverts::LoadContent(const std::string& file) {
    HouseAdContent content;
    std::optional<std::string> text = Files::ReadAllText(file);
    std::string error;
    if (!text) {
        // Both failures share one string, set here or filled by Parse, so a single check below
        // logs either.
        error = "cannot be read";
    } else if (std::optional<HouseAdContent> parsed = HouseAdContent::Parse(*text, error)) {
        content = std::move(*parsed);
    }
    if (!error.empty()) Log::Error("house adverts: " + file + ": " + error + "; no adverts will show");
    HouseAdStyle& look = content.style;
    look.panel = "ui/panel";
    look.button = "ui/button";
    look.primaryButton = "ui/button_primary";
    look.closeIcon = "icons/close";
    look.plate = "ui/panel_plate";
    look.body = Theme::BODY;
    look.muted = Theme::MUTED;
    look.reward = Theme::REWARD;
    look.success = Theme::SUCCESS;
    return content;
}

// Reads contentRoot at the time of the call, so the root must be set before MakeService runs.
std::string HouseAdverts::ContentFile() {
    return Database::contentRoot + "/house_ads.json";
}

std::shared_ptr<AdService> HouseAdverts::MakeService(unsigned seed) {
    return std::make_shared<HouseAdService>(LoadContent(ContentFile()), seed);
}

} // namespace talom::game
