#pragma once
// The leaderboard's web client: one endpoint, three requests, each answered to a callback.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/platform/Http.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace talom::game {

class WebService : public engine::Component {
  public:
    static inline engine::InstanceSlot<WebService> Instance;

    // Which endpoint the game talks to: the production service, or the local one on loopback.
    bool isOnline = false;
    // The production service's host and port (a deployment setting).
    std::string productionHost = "leaderboard.example.net";
    int productionPort = 80;
    // The port of the local service that ./scripts/run starts.
    int localPort = 8080;
    // A whole address that replaces both (the --leaderboard option); empty for none.
    std::string uriOverride;
    // The base address every request is built from; empty until creation.
    std::string uri;

    void Awake() override;
    void OnDestroy() override;

    // One page of the leaderboard (1 for the first); the reply text goes to the callback.
    void GetLeaderboard(int page, std::function<void(std::string)> callback);
    // The same, of verified runs only (ranked among themselves) when `verifiedOnly`.
    void GetLeaderboard(int page, bool verifiedOnly, std::function<void(std::string)> callback);
    // The record of one player; the reply text goes to the callback.
    void GetUserData(const std::string& userId, std::function<void(std::string)> callback);
    // Uploads the current run; the callback (which may be empty) gets 0 on success, 1 on failure.
    void UploadUserData(std::function<void(int)> callback);

    // Today's daily challenge: {"date":"YYYY-MM-DD","seed":"..."}, or the error object.
    void GetDaily(std::function<void(std::string)> callback);
    // A page of the board of the daily challenge of `date`.
    void GetDailyLeaderboard(int page, const std::string& date, std::function<void(std::string)> callback);
    // Posts `form`; the callback gets the HTTP status (0 when no reply came) and the body.
    void PostForm(std::vector<std::pair<std::string, std::string>> form,
                  std::function<void(long status, std::string body)> callback);
    // The replay of a verified run, by the row's public handle (its `user_id`), of the daily
    // challenge of `dailyDate` ("YYYY-MM-DD") when one is given. The reply comes as bytes;
    // `recordedAs` sums it up for a recording of the session (see HttpRequest::recordedText).
    void GetReplay(const std::string& handle, const std::string& dailyDate,
                   std::function<void(const engine::HttpRequest&)> callback,
                   std::function<std::string(const engine::HttpRequest&)> recordedAs = {});

    // Requests sent whose reply has not come in yet.
    int InFlightCount();

    // The production and local addresses, as isOnline chooses them.
    static std::string ProductionUri(const std::string& host, int port);
    static std::string LocalUri(int port);
    // Largest replay sent with an upload; a longer one is left out and the run still goes.
    static constexpr std::size_t MOST_REPLAY_BYTES = 256u << 10;

    // The upload form of the live save record, in the order the service reads it, then the
    // campaign's replay ("replay", base64) when it has one within MOST_REPLAY_BYTES: the
    // service plays it again to check the run.
    static std::vector<std::pair<std::string, std::string>> BuildUploadForm();
    // The replay file holding the campaign's latest session; empty when it has none yet.
    static std::string CampaignReplayFile();

  private:
    // The error object a failed request hands its callback, shaped like a reply.
    static std::string GetErrorAsJson(const std::string& errorMessage);
    engine::Routine GetRequest(std::string url, std::function<void(std::string)> callback);
    engine::Routine PostRequest(std::function<void(int)> callback);
    engine::Routine PostFormRequest(std::vector<std::pair<std::string, std::string>> form,
                                    std::function<void(long, std::string)> callback);
    engine::Routine BytesRequest(std::shared_ptr<engine::HttpRequest> request,
                                 std::function<void(const engine::HttpRequest&)> callback);
    std::vector<std::weak_ptr<engine::HttpRequest>> sent;
};

} // namespace talom::game
