#pragma once
// The upload indicator: asks the service for the player's best run and uploads the current
// one when it is at least as long; a tap shows why for three seconds.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

#include <string>

namespace talom::game {

class UploadData : public engine::Component, public engine::IPointerClickHandler {
  public:
    // What the bubble says in each state (editor texts).
    std::string uploadSuccess;
    std::string uploadFailed;
    std::string uploadInProgress;
    std::string uploadHalted;
    // The bubble and its text.
    engine::Text* uploadInfoText = nullptr;
    engine::GameObject* uploadInfoPanel = nullptr;
    // The status icons; exactly one shows.
    engine::GameObject* uploading = nullptr;
    engine::GameObject* failed = nullptr;
    engine::GameObject* success = nullptr;
    engine::GameObject* halted = nullptr;
    // Seconds since the bubble was opened.
    float timePassed = 0;
    // The longest run known after the exchange; 0 while inactive.
    int highestDay = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

  private:
    enum class State { InProgress, Success, Halted, Failure };
    void Show(State state);
    engine::Routine AskForRecord();
    // What the record query answered.
    void OnUserData(const std::string& result);
    // What the upload answered: 0 success, 1 failure.
    void OnUploaded(int result);
};

} // namespace talom::game
