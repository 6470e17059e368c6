#pragma once
// The leaderboard's message line: "no records" or the error text.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace talom::game {

class QueryMessage : public engine::Component {
  public:
    engine::Text* message = nullptr;
    // The two texts (editor content).
    std::string noRecords;
    std::string error;

    void ShowNoRecordsFound();
    void ShowError();
    void Hide();
    // Puts the no-records text back for the next time.
    void OnDisable() override;

  private:
    void ShowText(const std::string& text);
};

} // namespace talom::game
