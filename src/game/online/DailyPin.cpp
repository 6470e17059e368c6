/*
 * Drives the daily run's pin as a state machine: Tap decides the next step, and Show stores the
 * state and redraws. From Open or Down a tap asks the service for the day's seed, and OnSeed
 * checks the reply and requests the switch of slot. During a daily, a first tap arms the ending
 * and a second one, before Update's countdown runs out, ends the attempt. Each OnEnable works the
 * state out anew from the attempt file and, in the player's own slot, posts ended runs still
 * waiting.
 */
#include "game/online/DailyPin.h"

#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "game/data/Persistence.h"
#include "game/history/RunHistory.h"
#include "game/online/Leaderboard.h"
#include "game/online/ReplyReader.h"
#include "game/online/WebService.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CanvasInfo.h"
#include "game/screens/GameManager.h"

#include <algorithm>
#include <filesystem>

namespace talom::game {

namespace fs = std::filesystem;
using Attempt = DailyChallenge::Attempt;

namespace {

// Takes a pointer to the member function to play, so callers need no check for a missing audio
// manager.
void Sound(void (AudioManager::*play)()) {
    if (AudioManager::Instance) (AudioManager::Instance.get()->*play)();
}

// The player's own save file, in whichever slot this session plays.
std::string HomeSave() {
    return DailyChallenge::InPlay() ? DailyChallenge::HomeSaveFile() : Persistence::SaveFile();
}

// An attempt still Playing does not count as used, since it can be resumed.
bool Used(const std::optional<Attempt>& attempt) {
    return attempt && attempt->state != Attempt::State::Playing;
}

} // namespace

std::string DailyPin::Today() {
    // Keeps the first ten characters, the same length OnSeed demands of the service's date.
    return RunHistory::Now().substr(0, 10);
}

void DailyPin::OnEnable() {
    confirmLeft = 0;
    if (DailyChallenge::InPlay()) {
        Show(State::Playing);
        return;
    }
    const std::optional<Attempt> attempt =
        DailyChallenge::ReadAttempt(DailyChallenge::FolderOf(HomeSave(), BoardDate()));
    // An ended run shows as Used at once, whether or not its upload has gone through.
    Show(Used(attempt) ? State::Used : State::Open);
    // A run left when the game was closed goes on where it was.
    if (attempt && status && state == State::Open) status->text = "Today's run: tap to go on";
    // Not reached during a daily, which returns above, so an ended run is sent only once the
    // player is home.
    UploadEnded();
}

void DailyPin::Update() {
    if (state != State::ConfirmEnd) return;
    confirmLeft -= engine::Time::deltaTime;
    // The time to confirm has run out: the next tap arms the ending again instead of ending the
    // run.
    if (confirmLeft <= 0) Show(State::Playing);
}

std::string DailyPin::BoardDate() const {
    if (DailyChallenge::InPlay()) return *DailyChallenge::InPlay();
    // The date the service gave wins over this device's, which serves only until a valid reply has
    // come.
    return serviceDate.empty() ? Today() : serviceDate;
}

void DailyPin::Show(State next) {
    state = next;
    const bool used = state == State::Used;
    if (marker) marker->sprite = used ? "map/pin_daily_used" : "map/pin_daily";
    // Hidden while the seed is awaited and brought back by whichever state follows.
    if (boardButton) boardButton->SetActive(state != State::Asking);
    if (title)
        title->text =
            state == State::Playing || state == State::ConfirmEnd ? "DAILY " + BoardDate() : "DAILY";
    if (!status) return;
    switch (state) {
    case State::Open:
        status->text = "Today's run: tap to start";
        break;
    case State::Asking:
        status->text = "Asking for today's seed...";
        break;
    case State::Down:
        status->text = "The service is down: no daily run now";
        break;
    case State::Used:
        status->text = "Used today: see the board";
        break;
    case State::Playing:
        status->text = "Tap to end the daily run";
        break;
    case State::ConfirmEnd:
        status->text = "Tap again to end it and go home";
        break;
    }
}

void DailyPin::Tap() {
    switch (state) {
    case State::Asking:
        // The seed is on its way: a second tap starts nothing twice.
        return;
    case State::Used:
        ShowBoard();
        return;
    case State::Playing:
        Sound(&AudioManager::PlayUIButton);
        confirmLeft = CONFIRM_SECONDS;
        Show(State::ConfirmEnd);
        return;
    case State::ConfirmEnd:
        Sound(&AudioManager::PlayUIButton);
        // No Show is needed here: EndAttempt asks for the switch home, which ends the session.
        DailyChallenge::EndAttempt();
        return;
    case State::Open:
    case State::Down:
        break;
    }
    Sound(&AudioManager::PlayUIButton);
    // Checked before asking, as a seed would be of no use to a program that cannot build a new
    // session.
    if (!WebService::Instance || !DailyChallenge::CanSwitch()) {
        Show(State::Down);
        return;
    }
    // Must come before the request: OnSeed drops a reply in any other state, even one delivered at
    // once.
    Show(State::Asking);
    engine::Handle<DailyPin> self(this);
    WebService::Instance->GetDaily([self](std::string reply) {
        if (self) self->OnSeed(reply);
    });
}

void DailyPin::OnSeed(const std::string& reply) {
    // A late reply is dropped if the pin has left Asking meanwhile, for example because OnEnable
    // reset it.
    if (state != State::Asking) return;
    std::optional<engine::Json> json = engine::JsonReader::ParseLenient(reply);
    uint64_t seed = 0;
    std::string date;
    if (json && json->is_object() && json->contains("date") && (*json)["date"].is_string() &&
        json->contains("seed") && (*json)["seed"].is_string()) {
        date = (*json)["date"].get<std::string>();
        try {
            std::size_t used = 0;
            const std::string text = (*json)["seed"].get<std::string>();
            seed = std::stoull(text, &used);
            // The whole text must be a number: for "12x" stoull stops with used at 2 while the
            // size is 3, so the date is cleared and the reply fails below.
            if (used != text.size()) date.clear();
        } catch (const std::exception&) {
            date.clear();
        }
    }
    // An empty date stands for every earlier failure, so this one test covers a bad reply, missing
    // fields and a bad seed. A pin no longer visible starts nothing either.
    if (date.size() != 10 || !gameObject()->activeInHierarchy()) {
        Sound(&AudioManager::PlayUIInvalid);
        Show(State::Down);
        return;
    }
    serviceDate = date;
    // Checked again because the service's date can differ from the one OnEnable looked up.
    if (Used(DailyChallenge::ReadAttempt(DailyChallenge::FolderOf(HomeSave(), date)))) {
        Show(State::Used);
        return;
    }
    // The map stays as it is: the next session plays the day's run.
    if (GameManager::Instance) {
        GameManager::Instance->FadeOutIn(
            [date, seed]() -> engine::Routine {
                DailyChallenge::RequestDaily(date, seed);
                co_return;
            },
            0);
    } else {
        DailyChallenge::RequestDaily(date, seed);
    }
}

void DailyPin::ShowBoard() {
    Sound(&AudioManager::PlayUIButton);
    // Set before the toggle, so that the board has its date when it opens.
    Leaderboard::dailyDate = BoardDate();
    if (CanvasInfo::Instance) CanvasInfo::Instance->ToggleLeaderboard();
}

void DailyPin::UploadEnded() {
    if (!WebService::Instance) return;
    std::error_code ec;
    const fs::path days = fs::path(HomeSave()).parent_path() / DailyChallenge::FOLDER;
    // With the error code, a missing folder means no daily was ever begun and the loop does not
    // run.
    for (const auto& entry : fs::directory_iterator(days, ec)) {
        const std::string folder = entry.path().string();
        std::optional<Attempt> attempt = DailyChallenge::ReadAttempt(folder);
        if (!attempt || attempt->state != Attempt::State::Ended) continue;
        // Its post is still under way. OnEnable can run again before the answer comes, and the
        // file says Ended until then.
        if (std::find(uploading.begin(), uploading.end(), folder) != uploading.end()) continue;
        std::optional<DailyChallenge::Form> form = DailyChallenge::UploadFormOf(folder);
        if (!form) {
            engine::Log::Warning("daily: the run in " + folder + " cannot be read for its upload");
            continue;
        }
        // Listed before posting, so the callback finds the entry to remove however soon it runs.
        uploading.push_back(folder);
        engine::Handle<DailyPin> self(this);
        // The callback holds its own copies of the folder and the attempt, so the result is
        // written even when the pin is gone; the handle guards only the list.
        WebService::Instance->PostForm(std::move(*form),
                                       [self, folder, a = *attempt](long code, std::string) mutable {
                                           if (self) std::erase(self->uploading, folder);
                                           // Refused for good by the service's checks (400: a day too old, a
                                           // replay over its size): kept here, never sent again. No answer,
                                           // or any other status: it goes up the next time.
                                           if (code == 200)
                                               a.state = Attempt::State::Uploaded;
                                           else if (code == 400)
                                               a.state = Attempt::State::Refused;
                                           else
                                               return;
                                           // Reached only for 200 and 400. After any other status
                                           // the file still says Ended, and a later OnEnable picks
                                           // it up.
                                           DailyChallenge::WriteAttempt(folder, a);
                                       });
    }
}

} // namespace talom::game
