#pragma once
// The daily pin on the map. In the player's own campaign a tap asks the service for today's
// seed and starts the day's run in its own slot; once the day's run is used the pin shows
// so, and opens the day's board. During the daily run the same pin ends it (two taps).
// Runs that ended and were not uploaded yet go up whenever the map shows.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/online/DailyChallenge.h"

#include <string>
#include <vector>

namespace talom::game {

class DailyPin : public engine::Component {
  public:
    // What the pin shows.
    enum class State {
        Open,       // today's run can be started (or gone on with)
        Asking,     // the seed request is under way
        Down,       // the service did not answer: nothing starts
        Used,       // today's run is over
        Playing,    // this session plays a daily run
        ConfirmEnd, // the first of the two taps that end the daily run
    };

    engine::Image* marker = nullptr;
    engine::Text* title = nullptr;
    engine::Text* status = nullptr;
    // The button under the pin that opens the day's board.
    engine::GameObject* boardButton = nullptr;
    // Seconds a first tap on "end the run" waits for the second.
    static constexpr float CONFIRM_SECONDS = 3;

    void OnEnable() override;
    void Update() override;

    // A tap on the pin.
    void Tap();
    // Opens the board of the day shown.
    void ShowBoard();

    State GetState() const { return state; }
    // The UTC date of today by the game's clock ("2026-12-25").
    static std::string Today();

  private:
    void Show(State next);
    void OnSeed(const std::string& reply);
    // Sends every ended daily run that was not uploaded yet.
    void UploadEnded();
    // The date whose board the pin opens.
    std::string BoardDate() const;

    State state = State::Open;
    float confirmLeft = 0;
    // The date of the last seed reply, when the service's day differs from ours.
    std::string serviceDate;
    // Uploads under way, by the folder of the run.
    std::vector<std::string> uploading;
};

} // namespace talom::game
