// The web client against a real service: the endpoint, the three requests, and failures
// turned into the error object.
#include "OnlineFixture.h"

#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "game/data/Database.h"
#include "game/history/RunHistory.h"
#include "game/online/ReplyReader.h"
#include "game/online/WebService.h"
#include "game/scene/SceneBuilderOnline.h"
#include "game/screens/Map.h"

#include <filesystem>
#include <fstream>

namespace talom::game::test {
namespace {

// Runs WebService against a small HTTP service that a test starts for itself, or against an
// address that refuses connections. The usual path is to start the service, pass its address to
// BuildScene, send requests through WebService::Instance, then judge the reply with ReplyReader or
// read the stored record straight from the service. The service must exist before BuildScene,
// since its address goes into the scene. Get and Upload turn the client's callbacks into return
// values by stepping the game until the callback has fired.
class WebServiceTest : public OnlineFixture {
  protected:
    // Sends one GET through the client and waits for its callback.
    std::string Get(const std::function<void(WebService&, std::function<void(std::string)>)>& send) {
        // Optional, so that a callback carrying an empty text still counts as a reply; only a
        // callback that never fires leaves it unset.
        std::optional<std::string> reply;
        send(*WebService::Instance, [&](std::string text) { reply = std::move(text); });
        EXPECT_TRUE(StepUntil([&] { return reply.has_value(); })) << "no callback";
        // The expectation above does not stop the helper, so after a timeout the caller goes on
        // with an empty text.
        return reply.value_or("");
    }
    // Returns the callback's code: 0 when the upload was accepted, 1 when it failed. The -1 stands
    // for a callback that never came, so a timeout cannot pass for either result.
    int Upload() {
        std::optional<int> outcome;
        WebService::Instance->UploadUserData([&](int r) { outcome = r; });
        EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); })) << "no callback";
        return outcome.value_or(-1);
    }
};

struct EndpointCase {
    bool isOnline;
    const char* overrideUrl;
    const char* uri;
};

TEST_F(WebServiceTest, EndpointFollowsTheSettingUnlessTheCommandLineOverridesIt) {
    // The setting picks between the first two addresses. A non-empty override wins with the
    // setting on and with it off, so the last two rows expect the same address.
    const EndpointCase cases[] = {
        {true, "", "http://leaderboard.example.net:80/talom/index.php"},
        {false, "", "http://127.0.0.1:8080/index.php"},
        {true, "http://10.0.0.5:9000/index.php", "http://10.0.0.5:9000/index.php"},
        {false, "http://10.0.0.5:9000/index.php", "http://10.0.0.5:9000/index.php"},
    };
    for (const auto& c : cases) {
        WebService* service = game::OnlineUi::BuildWebService(driver->root(), c.overrideUrl, c.isOnline);
        EXPECT_EQ(service->uri, c.uri);
    }
    // Host and port are both parameters here, while the scheme and the path are fixed.
    EXPECT_EQ(WebService::ProductionUri("lb.talom.test", 8443), "http://lb.talom.test:8443/talom/index.php");
}

TEST_F(WebServiceTest, PagesAndRecordsComeBackAsTheServiceWroteThem) {
    TestService service;
    // Days run from 19 for player-1 down to 8 for player-12, so the rank equals the loop's number.
    // With ten to a page, page 1 holds ranks 1 to 10 and page 2 holds 11 and 12.
    for (int i = 1; i <= 12; ++i)
        service.Upload("player-" + std::to_string(i), "P" + std::to_string(i), 20 - i);
    BuildScene(service.Url(), Record(3));

    const Reply page1 = ReplyReader::Read(Get([](WebService& w, auto cb) { w.GetLeaderboard(1, cb); }));
    ASSERT_EQ(page1.kind, Reply::Kind::Object);
    // Fatal, because the next lines read the first entry, which an empty document does not have.
    ASSERT_EQ(page1.document.size(), 10u);
    EXPECT_EQ(ReplyReader::Field(page1.document.begin().value(), "rank"), "1");
    EXPECT_EQ(ReplyReader::Field(page1.document.begin().value(), "user_name"), "P1");
    const Reply page2 = ReplyReader::Read(Get([](WebService& w, auto cb) { w.GetLeaderboard(2, cb); }));
    ASSERT_EQ(page2.document.size(), 2u);
    // Ranks count on across pages, so page 2 opens with 11 and not with 1.
    EXPECT_EQ(ReplyReader::Field(page2.document.begin().value(), "rank"), "11");

    // A player who never uploaded has no record: the reader takes it for empty.
    EXPECT_EQ(ReplyReader::Read(Get([](WebService& w, auto cb) { w.GetUserData("nobody", cb); })).kind,
              Reply::Kind::Empty);
}

TEST_F(WebServiceTest, ThePlayerIdentifierIsEncodedIntoTheQuery) {
    TestService service;
    service.Upload(PLAYER_ID, PLAYER_NAME, 9);
    // A player whose identifier is where the unencoded query would be cut ("Ana ").
    service.Upload("Ana ", "Cut short", 30);
    BuildScene(service.Url(), Record(3));
    const Reply own = ReplyReader::Read(Get([](WebService& w, auto cb) { w.GetUserData(PLAYER_ID, cb); }));
    ASSERT_EQ(own.kind, Reply::Kind::Object);
    EXPECT_EQ(ReplyReader::Field(own.document["user"], "user_name"), PLAYER_NAME);
    // The two stored records have 9 and 30 days, so the number tells which of them the query
    // reached.
    EXPECT_EQ(ReplyReader::UserDays(own.document), 9);
}

TEST_F(WebServiceTest, FailuresArriveAsTheErrorObject) {
    BuildScene(RefusedUrl(), Record(3));
    const std::string refused = Get([](WebService& w, auto cb) { w.GetLeaderboard(1, cb); });
    // The error object is written with single quotes, so it is not strict JSON, and the reader
    // still has to recognise it. Calling rfind from position 0 tests the prefix only.
    EXPECT_EQ(refused.rfind("{'_error_':'", 0), 0u) << refused;
    EXPECT_EQ(refused.substr(refused.size() - 2), "'}");
    EXPECT_EQ(ReplyReader::Read(refused).kind, Reply::Kind::Error);
    // An upload has no text to hand back, so the same refusal shows up as the code 1.
    EXPECT_EQ(Upload(), 1);
}

TEST_F(WebServiceTest, AnHttpErrorStatusIsAFailureToo) {
    // Here the connection works and the body is well-formed JSON; the status is 404. The two reads
    // and the upload must end just as they do when the connection is refused.
    CannedService missing("{\"error\":\"not here\"}", 404);
    BuildScene(missing.Url(), Record(3));
    EXPECT_EQ(ReplyReader::Read(Get([](WebService& w, auto cb) { w.GetUserData(PLAYER_ID, cb); })).kind,
              Reply::Kind::Error);
    EXPECT_EQ(ReplyReader::Read(Get([](WebService& w, auto cb) { w.GetLeaderboard(1, cb); })).kind,
              Reply::Kind::Error);
    EXPECT_EQ(Upload(), 1);
}

TEST_F(WebServiceTest, UploadSendsTheLiveRecordWithTheMapsNames) {
    TestService service;
    Map::GetName = [] { return std::string("Outskirts"); };
    // Only level 4 has a real name, so "Old Mill" in the stored record proves that the upload
    // asked for the record's own mapLevel.
    Map::GetLevelName = [](int level) { return level == 4 ? std::string("Old Mill") : std::string("N/A"); };
    SaveData record = Record(6, 41);
    record.mapLevel = 4;
    BuildScene(service.Url(), record);
    EXPECT_EQ(Upload(), 0);
    const engine::Json user = service.UserRecord(PLAYER_ID)["user"];
    EXPECT_EQ(user["user_name"], PLAYER_NAME);
    EXPECT_EQ(user["map_name"], "Outskirts");
    EXPECT_EQ(user["level_name"], "Old Mill");
    EXPECT_EQ(user["days"], "6");
    EXPECT_EQ(user["zombies_killed"], "41");
    // The model depends on the machine running the test, so only its presence can be checked.
    EXPECT_FALSE(user["device_model"].get<std::string>().empty());

    // An empty callback is allowed; the upload still goes.
    Database::Instance->GetSaveData().zombiesKilled = 50;
    WebService::Instance->UploadUserData(nullptr);
    // There is no callback to wait for, so Settle has to let the request finish before the service
    // is asked.
    EXPECT_TRUE(Settle());
    // 50 and no longer 41: the upload reads the record when it is called, not when the scene was
    // built.
    EXPECT_EQ(service.UserRecord(PLAYER_ID)["user"]["zombies_killed"], "50");
}

// The upload carries the replay the campaign's latest session records into, after the seven
// fields; one over the cap is left out and the run still goes. The service keeps the run
// waiting for its check.
TEST_F(WebServiceTest, UploadCarriesTheCampaignsReplayWithinItsCap) {
    TestService service;
    BuildScene(service.Url(), Record(4, 9));
    auto* history = engine::GameObject::Create("History", driver->root())->AddComponent<RunHistory>();
    const std::vector<std::string> seven = {"user_id",    "user_name", "device_model",  "map_name",
                                            "level_name", "days",      "zombies_killed"};
    // Builds the form anew on each call, so it shows the history and the replay file as they are
    // at that moment. The names keep their order, which the comparisons below check too.
    auto names = [] {
        std::vector<std::string> out;
        for (const auto& [name, value] : WebService::BuildUploadForm())
            out.push_back(name);
        return out;
    };
    EXPECT_EQ(names(), seven) << "no replay yet: the seven fields alone";

    history->NoteSessionReplay("campaign-test.replay");
    const std::string file = WebService::CampaignReplayFile();
    // Fatal, so that nothing is written if the path does not lead to the file just noted.
    ASSERT_EQ(std::filesystem::path(file).filename(), "campaign-test.replay");
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const std::string bytes = "TALOMRPL\x03 not really, but bytes \xff\xfe";
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before the form reads them.
    std::ofstream(file, std::ios::binary) << bytes;
    auto form = WebService::BuildUploadForm();
    ASSERT_EQ(form.size(), 8u);
    for (std::size_t i = 0; i < seven.size(); ++i)
        EXPECT_EQ(form[i].first, seven[i]);
    EXPECT_EQ(form[7].first, "replay");
    // The file holds a control byte and bytes that are not UTF-8; Base64 carries them through a
    // text field unchanged.
    EXPECT_EQ(form[7].second, engine::HttpClient::Base64Encode(bytes));
    EXPECT_EQ(Upload(), 0);
    const engine::Json user = service.UserRecord(PLAYER_ID)["user"];
    EXPECT_EQ(user["verify_state"], "pending");
    EXPECT_EQ(user["days"], "4");

    // One byte over the cap is the smallest size that must be left out.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << std::string(WebService::MOST_REPLAY_BYTES + 1, 'r');
    EXPECT_EQ(names(), seven) << "a replay over the cap is left out";
    EXPECT_EQ(Upload(), 0);
    // The state went from "pending" to "none", so an upload without a replay does not keep the
    // earlier one waiting.
    EXPECT_EQ(service.UserRecord(PLAYER_ID)["user"]["verify_state"], "none");
}

// A machine whose firmware names it in bytes that are not UTF-8 (Latin-1, erased-flash
// padding) still reaches the leaderboard: the game sends the name mended, and the service,
// sent the raw bytes, says which field it refuses.
TEST_F(WebServiceTest, ADeviceModelThatIsNotUtf8IsSentMendedAndARawOneIsRefusedByName) {
    TestService service;
    const std::filesystem::path product =
        std::filesystem::temp_directory_path() / (std::string("talom-product-") + PLAYER_ID);
    // One stray byte inside the name and three at its end, then a newline. The stray byte inside
    // becomes the replacement character U+FFFD (EF BF BD), while the tail and the newline are
    // dropped.
    std::ofstream(product, std::ios::binary) << "Caf\xe9 Box\xff\xff\xff\n";
    // The path is a global of the engine, so it is kept here and put back below, before later
    // tests can read the device name.
    const std::string saved = engine::productNamePath;
    engine::productNamePath = product.string();
    BuildScene(service.Url(), Record(3, 7));
    EXPECT_EQ(Upload(), 0);
    EXPECT_EQ(service.UserRecord(PLAYER_ID)["user"]["device_model"], "Caf\xEF\xBF\xBD Box");
    engine::productNamePath = saved;
    std::filesystem::remove(product);

    // Posts directly, past WebService, so the name reaches the service unmended.
    auto raw = engine::HttpClient::PostForm(service.Url(), {{"user_id", PLAYER_ID},
                                                            {"user_name", PLAYER_NAME},
                                                            {"device_model", "Caf\xe9 Box"},
                                                            {"map_name", "M"},
                                                            {"level_name", "L"},
                                                            {"days", "3"},
                                                            {"zombies_killed", "7"}});
    ASSERT_TRUE(StepUntil([&] { return raw->isDone; }));
    EXPECT_EQ(raw->responseCode, 400);
    EXPECT_NE(raw->text.find("device_model is not valid UTF-8"), std::string::npos) << raw->text;
}

TEST_F(WebServiceTest, SeveralRequestsAtOnceEachAnswerTheirOwnCallback) {
    TestService service;
    // Eleven players make a full page of ten and a second page with one entry.
    for (int i = 1; i <= 11; ++i)
        service.Upload("p" + std::to_string(i), "P" + std::to_string(i), 30 - i);
    // The service answers two first reads of pages at the same moment with an empty page now
    // and then (its SQLite store under two threads); pages it has answered once come from its
    // cache, so read them once first.
    service.Page(1);
    service.Page(2);
    BuildScene(service.Url(), Record(3));
    // Sized before the requests go out, because each callback writes to a fixed slot by reference.
    // The three answers differ (one entry, ten entries, the record of P5), so a reply given to the
    // wrong callback shows.
    std::vector<std::string> replies(3);
    WebService::Instance->GetLeaderboard(2, [&](std::string t) { replies[0] = t; });
    WebService::Instance->GetLeaderboard(1, [&](std::string t) { replies[1] = t; });
    WebService::Instance->GetUserData("p5", [&](std::string t) { replies[2] = t; });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ReplyReader::Read(replies[0]).document.size(), 1u);
    EXPECT_EQ(ReplyReader::Read(replies[1]).document.size(), 10u);
    EXPECT_EQ(ReplyReader::Field(ReplyReader::Read(replies[2]).document["user"], "user_name"), "P5");
}

} // namespace
} // namespace talom::game::test
