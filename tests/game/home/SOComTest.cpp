// Reading the radio requests: the shipped four, and faulty files that are reported line by
// line without taking the good requests down with them.
#include "game/home/SOCom.h"
#include "engine/platform/Files.h"
#include "game/data/Database.h"
#include "game/home/ComProgress.h"
#include "game/home/ComShotgun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace talom::game::test {

// Runs the request reader against a temporary folder of its own, so a test can feed it any text.
// SetUp supplies the dialogues a request may name, Write puts the text in place, and Load collects
// what the reader reports in errors. The folder starts without a file, which the missing-file test
// relies on.
class SOComTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() /
                 ("talom-coms-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        // "Nobody" yields a dialogue that can be found but whose action matches no behaviour, so
        // that fault can be told apart from a dialogue that does not exist.
        for (const char* name : {"ComShotgun", "ComProgress", "Nobody"}) {
            auto d = std::make_shared<SODialogue>();
            d->id = std::string("D-") + name;
            d->dialogueAction = name;
            d->dialogues = {"one", "<scriptable>"};
            dialogues.push_back(d);
        }
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code passed in, a failed removal is not thrown out of the teardown.
        std::filesystem::remove_all(folder, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Load reads it. Each call replaces the earlier text.
    void Write(const std::string& text) { std::ofstream(folder / SOCom::COMS_FILE) << text; }
    std::vector<ComPtr> Load() { return SOCom::Load(folder.string(), dialogues, errors); }

    std::filesystem::path folder;
    std::vector<DialoguePtr> dialogues;
    std::vector<std::string> errors;
};

TEST_F(SOComTest, TheShippedRequestsPairEachIdWithItsBehaviour) {
    std::vector<ContentError> contentErrors;
    Content content = Content::Load(Database::contentRoot, contentErrors);
    ASSERT_TRUE(contentErrors.empty());
    std::vector<ComPtr> coms = SOCom::Load(Database::contentRoot, content.dialogues, errors);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(coms.size(), 4u);
    const char* behaviours[] = {"ComZombject", "ComProgress", "ComShotgun", "ComFirstAidKit"};
    for (std::size_t i = 0; i < coms.size(); ++i) {
        EXPECT_EQ(coms[i]->id, "COM-0" + std::to_string(i + 1));
        EXPECT_FALSE(coms[i]->name.empty());
        EXPECT_EQ(coms[i]->GetDialogue()->dialogueAction, behaviours[i]);
    }
    std::vector<std::string> lines = coms[1]->GetDialogue()->dialogues;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ComProgress::PLACEHOLDER), 2);
}

TEST_F(SOComTest, EveryCopyOfTheDialogueBecomesTheOneItsBehaviourServes) {
    Write(
        R"({"coms": [{"id": "COM-03", "name": "Shotgun", "dialogue": "D-ComShotgun", "isRewardedAd": true}]})");
    std::vector<ComPtr> coms = Load();
    ASSERT_EQ(coms.size(), 1u);
    EXPECT_TRUE(coms[0]->isRewardedAd);
    DialoguePtr first = coms[0]->GetDialogue();
    DialoguePtr second = coms[0]->Clone()->GetDialogue();
    EXPECT_NE(first, second);
    ASSERT_TRUE(second->action);
    // The behaviour is shared but points back to one dialogue, the copy handed out last. The order
    // matters here: second is fetched after first.
    EXPECT_EQ(second->action->dialogue.lock(), second);
    EXPECT_EQ(first->action, second->action); // one behaviour, as every copy shares it
}

TEST_F(SOComTest, FaultsAreReportedAndOnlyTheFaultyRequestsAreLeftOut) {
    Write(R"({"coms": [
        {"id": "COM-02", "name": "Report", "dialogue": "D-ComProgress"},
        {"id": "COM-05", "name": "Lost", "dialogue": "D-Missing"},
        {"id": "COM-06", "name": "Nobody", "dialogue": "D-Nobody"},
        {"id": "COM-01", "name": "Wrong card", "dialogue": "D-ComShotgun"},
        {"id": "COM-07", "dialogue": "D-ComProgress"},
        {"id": "COM-08", "name": "Odd", "dialogue": "D-ComProgress", "isRewardedAd": "yes"},
        7
    ]})");
    std::vector<ComPtr> coms = Load();
    // Five of the seven entries are dropped. COM-08 stays although its flag is not a boolean, so
    // there are six errors for five lost requests.
    ASSERT_EQ(coms.size(), 2u);
    EXPECT_EQ(coms[0]->id, "COM-02");
    EXPECT_EQ(coms[1]->id, "COM-08");
    ASSERT_EQ(errors.size(), 6u);
    // Errors come in file order: the first entry is good, so the second one gives errors[0] and
    // the bare 7 gives errors[5].
    EXPECT_NE(errors[0].find("D-Missing"), std::string::npos);
    EXPECT_NE(errors[1].find("\"Nobody\" is not a radio request behaviour"), std::string::npos);
    EXPECT_NE(errors[2].find("answers COM-03"), std::string::npos);
    EXPECT_NE(errors[3].find("needs the texts"), std::string::npos);
    EXPECT_NE(errors[4].find("isRewardedAd"), std::string::npos);
    EXPECT_NE(errors[5].find("must be an object"), std::string::npos);
}

TEST_F(SOComTest, AMissingOrDamagedFileGivesNoRequestsAndSaysWhy) {
    EXPECT_TRUE(Load().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing"), std::string::npos);
    // Broken syntax, a "coms" that is no list, and a top level that is no object each end in one
    // error naming "coms".
    for (const char* text : {"{not json", R"({"coms": 3})", "[]"}) {
        errors.clear();
        Write(text);
        EXPECT_TRUE(Load().empty()) << text;
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find("\"coms\""), std::string::npos) << text;
    }
}

} // namespace talom::game::test
