#include "game/online/WebService.h"

#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "game/data/Database.h"
#include "game/history/RunHistory.h"
#include "game/replay/Replays.h"
#include "game/screens/Map.h"

#include <filesystem>

namespace talom::game {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResult;

void WebService::Awake() {
    Instance.Claim(this);
    if (!uriOverride.empty())
        uri = uriOverride;
    else
        uri = isOnline ? ProductionUri(productionHost, productionPort) : LocalUri(localPort);
}

void WebService::OnDestroy() {
    Instance.Release(this);
}

int WebService::InFlightCount() {
    std::erase_if(sent, [](const std::weak_ptr<HttpRequest>& r) {
        auto request = r.lock();
        return !request || request->isDone;
    });
    return static_cast<int>(sent.size());
}

std::string WebService::ProductionUri(const std::string& host, int port) {
    return "http://" + host + ":" + std::to_string(port) + "/talom/index.php";
}

std::string WebService::LocalUri(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/index.php";
}

void WebService::GetLeaderboard(int page, std::function<void(std::string)> callback) {
    StartCoroutine(GetRequest(uri + "?leaderboard=" + std::to_string(page), std::move(callback)));
}

void WebService::GetLeaderboard(int page, bool verifiedOnly, std::function<void(std::string)> callback) {
    if (!verifiedOnly) return GetLeaderboard(page, std::move(callback));
    StartCoroutine(
        GetRequest(uri + "?leaderboard=" + std::to_string(page) + "&verified=1", std::move(callback)));
}

void WebService::GetReplay(const std::string& handle, const std::string& dailyDate,
                           std::function<void(const HttpRequest&)> callback,
                           std::function<std::string(const HttpRequest&)> recordedAs) {
    std::string url = uri + "?replay=" + HttpClient::UrlEncode(handle);
    if (!dailyDate.empty()) url += "&daily=" + HttpClient::UrlEncode(dailyDate);
    std::shared_ptr<HttpRequest> request = HttpClient::Get(url);
    request->recordedText = std::move(recordedAs);
    StartCoroutine(BytesRequest(std::move(request), std::move(callback)));
}

void WebService::GetUserData(const std::string& userId, std::function<void(std::string)> callback) {
    // The identifier carries the player's name: a space, "&" or "#" in it must not cut the query.
    StartCoroutine(GetRequest(uri + "?user_id=" + HttpClient::UrlEncode(userId), std::move(callback)));
}

void WebService::UploadUserData(std::function<void(int)> callback) {
    StartCoroutine(PostRequest(std::move(callback)));
}

void WebService::GetDaily(std::function<void(std::string)> callback) {
    StartCoroutine(GetRequest(uri + "?daily=1", std::move(callback)));
}

void WebService::GetDailyLeaderboard(int page, const std::string& date,
                                     std::function<void(std::string)> callback) {
    StartCoroutine(GetRequest(uri + "?daily_leaderboard=" + std::to_string(page) +
                                  "&date=" + HttpClient::UrlEncode(date),
                              std::move(callback)));
}

void WebService::PostForm(std::vector<std::pair<std::string, std::string>> form,
                          std::function<void(long, std::string)> callback) {
    StartCoroutine(PostFormRequest(std::move(form), std::move(callback)));
}

std::vector<std::pair<std::string, std::string>> WebService::BuildUploadForm() {
    SaveData record;
    if (Database::Instance) record = Database::Instance->GetSaveData();
    const std::string mapName = Map::GetName ? Map::GetName() : "";
    const std::string levelName = Map::GetLevelName ? Map::GetLevelName(record.mapLevel) : "N/A";
    std::vector<std::pair<std::string, std::string>> form = {
        {"user_id", record.id},
        {"user_name", record.name},
        {"device_model", engine::DeviceModel()},
        {"map_name", mapName},
        {"level_name", levelName},
        {"days", std::to_string(record.day)},
        {"zombies_killed", std::to_string(record.zombiesKilled)},
    };
    const std::string file = CampaignReplayFile();
    if (!file.empty() && engine::Files::Exists(file)) {
        std::string why;
        // Read one byte past the cap: a longer replay is left out rather than cut.
        std::optional<std::string> bytes = engine::Files::ReadAllText(file, &why, MOST_REPLAY_BYTES + 1);
        if (bytes && !bytes->empty() && bytes->size() <= MOST_REPLAY_BYTES)
            form.emplace_back("replay", HttpClient::Base64Encode(*bytes));
        else
            engine::Log::Info("upload: the campaign's replay is not sent (" +
                              (bytes ? std::to_string(bytes->size()) + " bytes" : why) + ")");
    }
    return form;
}

std::string WebService::CampaignReplayFile() {
    RunHistory* history = RunHistory::Instance.get();
    if (!history) return {};
    // The file the campaign's latest session records into: after a death mid-session that
    // is the session's file (the new campaign began in it), and its end is the claim.
    const std::string name =
        history->CampaignReplays().empty() ? history->CampaignReplay() : history->CampaignReplays().back();
    if (name.empty()) return {};
    // A name only: a record of runs edited to point elsewhere sends nothing from outside.
    if (name.find('/') != std::string::npos || name == "." || name == "..") return {};
    return (std::filesystem::path(Replays::Folder()) / name).string();
}

std::string WebService::GetErrorAsJson(const std::string& errorMessage) {
    // Quotes and backslashes in the message are escaped, so the object always reads back.
    std::string escaped;
    escaped.reserve(errorMessage.size());
    for (char c : errorMessage) {
        if (c == '\'' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return "{'_error_':'" + escaped + "'}";
}

engine::Routine WebService::GetRequest(std::string url, std::function<void(std::string)> callback) {
    std::shared_ptr<HttpRequest> request = HttpClient::Get(url);
    sent.push_back(request);
    // The frame's own pointer keeps the request alive. The wait is a named object holding a
    // plain pointer: g++ 12 releases the captures of a temporary awaited in co_await once
    // too often, which freed the request under the pool's feet.
    const HttpRequest* pending = request.get();
    engine::WaitUntil reply([pending] { return pending->isDone; });
    co_await reply;
    std::string text =
        request->result == HttpResult::Success ? request->text : GetErrorAsJson(request->error);
    request.reset();
    if (callback) callback(std::move(text));
}

engine::Routine WebService::PostRequest(std::function<void(int)> callback) {
    std::shared_ptr<HttpRequest> request = HttpClient::PostForm(uri, BuildUploadForm());
    sent.push_back(request);
    // The frame's own pointer keeps the request alive. The wait is a named object holding a
    // plain pointer: g++ 12 releases the captures of a temporary awaited in co_await once
    // too often, which freed the request under the pool's feet.
    const HttpRequest* pending = request.get();
    engine::WaitUntil reply([pending] { return pending->isDone; });
    co_await reply;
    const int outcome = request->result == HttpResult::Success ? 0 : 1;
    request.reset();
    if (callback) callback(outcome);
}

engine::Routine WebService::PostFormRequest(std::vector<std::pair<std::string, std::string>> form,
                                            std::function<void(long, std::string)> callback) {
    std::shared_ptr<HttpRequest> request = HttpClient::PostForm(uri, form);
    sent.push_back(request);
    // As in GetRequest: a named wait holding a plain pointer.
    const HttpRequest* pending = request.get();
    engine::WaitUntil reply([pending] { return pending->isDone; });
    co_await reply;
    const long status = request->responseCode;
    std::string text = request->text;
    request.reset();
    if (callback) callback(status, std::move(text));
}

engine::Routine WebService::BytesRequest(std::shared_ptr<HttpRequest> request,
                                         std::function<void(const HttpRequest&)> callback) {
    sent.push_back(request);
    // As GetRequest: a named wait holding a plain pointer.
    const HttpRequest* pending = request.get();
    engine::WaitUntil reply([pending] { return pending->isDone; });
    co_await reply;
    if (callback) callback(*request);
}

} // namespace talom::game
