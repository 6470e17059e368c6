/*
 * Enabling the component starts a chain of two web calls: the record query answers into
 * OnUserData, which compares days and either stops or sends the upload, and the upload answers
 * into OnUploaded. Progress and outcome go through Show, which switches the icons and the text
 * together. highestDay carries the number to print, so it is set before Show reports a finished
 * comparison or upload. The bubble's timer runs apart from this chain, in Update.
 */
#include "game/online/UploadData.h"

#include "engine/core/Time.h"
#include "game/data/Database.h"
#include "game/data/Lessons.h"
#include "game/online/DailyChallenge.h"
#include "game/online/ReplyReader.h"
#include "game/online/WebService.h"
#include "game/presentation/AudioManager.h"

namespace talom::game {

namespace {

void SetShown(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

} // namespace

void UploadData::OnEnable() {
    Show(State::InProgress);
    // The daily run is not the player's campaign: it goes to the day's board when it ends,
    // never over the player's best run.
    if (DailyChallenge::InPlay()) {
        Show(State::Halted);
        // Show has just written the halted text with a day count, so this sentence must come after
        // it to replace it.
        if (uploadInfoText) uploadInfoText->text = "The daily run goes to the day's board when it ends.";
        return;
    }
    StartCoroutine(AskForRecord());
}

void UploadData::OnDisable() {
    highestDay = 0;
}

engine::Routine UploadData::AskForRecord() {
    co_await engine::EndOfFrame{};
    if (!WebService::Instance || !Database::Instance) {
        Show(State::Failure);
        co_return;
    }
    // The component may be gone by the time the reply comes, so the callback tests a handle before
    // it calls back.
    engine::Handle<UploadData> self(this);
    WebService::Instance->GetUserData(Database::Instance->GetSaveData().id, [self](std::string result) {
        if (self) self->OnUserData(result);
    });
}

void UploadData::OnUserData(const std::string& result) {
    const Reply reply = ReplyReader::Read(result);
    if (reply.kind == Reply::Kind::Unparsable || reply.kind == Reply::Kind::NotObject) {
        Show(State::Failure);
        return;
    }
    // The guided first run uploads nothing; the indicator keeps turning.
    if (Lessons::Running()) return;
    // Tested after the lesson check: during the guided run an error object leaves the indicator
    // turning, while an unreadable reply has already shown as failed.
    if (reply.kind == Reply::Kind::Error) {
        Show(State::Failure);
        return;
    }
    const int day = Database::Instance ? Database::Instance->GetSaveData().day : 0;
    // An Empty reply skips this block: there is no earlier record to compare with, so the upload
    // goes ahead.
    if (reply.kind == Reply::Kind::Object) {
        // A record without a readable day count cannot be compared: nothing is uploaded.
        const std::optional<int> serviceDays = ReplyReader::UserDays(reply.document);
        if (!serviceDays) {
            Show(State::Failure);
            return;
        }
        // With 12 days on the service, a run at day 9 stops here and shows 12; a run at day 12
        // goes on to the upload.
        if (day < *serviceDays) {
            highestDay = *serviceDays;
            Show(State::Halted);
            return;
        }
    }
    highestDay = day;
    if (!WebService::Instance) {
        Show(State::Failure);
        return;
    }
    engine::Handle<UploadData> self(this);
    WebService::Instance->UploadUserData([self](int outcome) {
        if (self) self->OnUploaded(outcome);
    });
}

void UploadData::OnUploaded(int result) {
    if (result == 0)
        Show(State::Success);
    else if (result == 1)
        Show(State::Failure);
}

void UploadData::Show(State state) {
    SetShown(uploading, state == State::InProgress);
    SetShown(success, state == State::Success);
    SetShown(halted, state == State::Halted);
    SetShown(failed, state == State::Failure);
    if (!uploadInfoText) return;
    switch (state) {
    case State::InProgress:
        uploadInfoText->text = uploadInProgress;
        break;
    case State::Success:
        uploadInfoText->text = uploadSuccess + " New longest day survived: " + std::to_string(highestDay);
        break;
    case State::Halted:
        uploadInfoText->text = uploadHalted + " Your longest day survived: " + std::to_string(highestDay);
        break;
    case State::Failure:
        uploadInfoText->text = uploadFailed;
        break;
    }
}

void UploadData::Update() {
    // The test comes before this frame's time is added, so the panel closes on the first update
    // that finds more than 3 seconds counted.
    if (timePassed > 3 && uploadInfoPanel) uploadInfoPanel->SetActive(false);
    timePassed += engine::Time::deltaTime;
}

void UploadData::OnPointerClick(const engine::PointerEventData&) {
    timePassed = 0;
    if (uploadInfoPanel) uploadInfoPanel->SetActive(true);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

} // namespace talom::game
