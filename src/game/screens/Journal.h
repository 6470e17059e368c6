#pragma once
// The journal: a few pages on how to survive, opened from the menu.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace talom::game {

// The journal panel. Its pages are the game's own guide; closing it brings the menu back.
class Journal : public engine::Component {
  public:
    // One page: a heading and its text.
    struct Page {
        std::string title;
        std::string body;
    };
    // The guide, page by page.
    static const std::vector<Page>& Pages();

    // Where the current page is shown, and the page counter ("2/5").
    engine::Text* pageTitle = nullptr;
    engine::Text* pageBody = nullptr;
    engine::Text* pageNumber = nullptr;
    int page = 0;

    void OnEnable() override;
    void OnDisable() override;
    void NextPage();
    void PreviousPage();
    void ShowPage(int index);
};

} // namespace talom::game
