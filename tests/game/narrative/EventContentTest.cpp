// The events file: the shipped events load without a fault and use every behaviour; a
// faulty file is refused with the event and the field named.
#include "game/narrative/EventContent.h"
#include "game/data/Content.h"
#include "game/narrative/EventFactory.h"
#include "game/narrative/EventWanderingVan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace talom::game::test {

namespace {

// The macro must expand to a string literal, because the path is formed by joining adjacent
// literals at compile time.
const std::string CONTENT_ROOT = TALOM_SOURCE_ASSETS "/content";

// Puts each error on its own line, so one string serves both as a failure message and as text to
// search. No errors give an empty string.
std::string Joined(const std::vector<ContentError>& errors) {
    std::string out;
    for (const auto& e : errors)
        out += e.ToString() + "\n";
    return out;
}

} // namespace

class EventContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<ContentError> errors;
        // Events refer to cards by id, so the shipped cards are loaded first. A failure here is
        // fatal and keeps the test body from running.
        ASSERT_TRUE(Content::LoadAndCheck(CONTENT_ROOT, content).empty());
        std::random_device rd;
        // The random suffix keeps test processes running at the same time from writing into each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("talom-events-" + std::to_string(rd()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed clean-up here instead of throwing.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::vector<ContentError> LoadText(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it. Opening it truncates the file, so each call replaces the previous text.
        std::ofstream(folder / EventContent::EVENTS_FILE) << text;
        std::vector<ContentError> errors;
        EventContent::Load(folder.string(), content, errors);
        return errors;
    }
    Content content;
    std::filesystem::path folder;
};

TEST_F(EventContentTest, TheShippedEventsLoadWholeAndUseEveryBehaviour) {
    std::vector<ContentError> errors;
    auto events = EventContent::Load(CONTENT_ROOT, content, errors);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    std::set<std::string> used;
    // An event is matched to a behaviour name by comparing the dynamic type of its goEvent with
    // that of a newly made object.
    for (const auto& e : events)
        for (const auto& name : EventFactory::Names())
            if (EventFactory::Make(name) && typeid(*EventFactory::Make(name)) == typeid(*e->goEvent))
                used.insert(name);
    // Only names from Names() enter the set, so equal sizes mean that no behaviour is left without
    // an event.
    EXPECT_EQ(used.size(), EventFactory::Names().size());
    for (const auto& e : events)
        if (auto van = std::dynamic_pointer_cast<EventWanderingVan>(e->goEvent)) {
            ASSERT_NE(van->dataTrader, nullptr);
            EXPECT_EQ(van->dataTrader->id, "TR-02");
        }
}

TEST_F(EventContentTest, FaultsNameTheEventAndTheField) {
    struct Case {
        std::string json;
        std::string expected;
    };
    // The fields shared by the cases, without braces or outer commas. Each case adds its own, so
    // the goEvent part is what differs.
    const std::string option =
        R"("image":"bg/trader","name":"N","desc":"D","option1":"1","option2":"2","option3":"3","option4":"4")";
    const Case cases[] = {
        {"[]", "must be an object with the list \"events\""},
        {"{\"events\":[{\"id\":\"EV-X\",", "must be an object with the list"},
        {R"({"events":[{"id":"EV-X",)"
         "\"image\":\"bg/trader\""
         R"(,"goEvent":{"behaviour":"EventBox","a":"a","b":"b","c":"c"}}]})",
         "events.json: EV-X: \"name\" must be a text that is not empty"},
        {(R"({"events":[{"id":"EV-X",)" + option + R"(,"goEvent":{"behaviour":"EventCat"}}]})"),
         "names the behaviour \"EventCat\""},
        {(R"({"events":[{"id":"EV-X",)" + option +
          R"(,"goEvent":{"behaviour":"EventBox","a":"a","b":"b"}}]})"),
         "EV-X: \"c\" must be a text"},
        {(R"({"events":[{"id":"EV-X",)" + option +
          R"(,"goEvent":{"behaviour":"EventBox","a":"a","b":"b","c":"c","d":"d"}}]})"),
         "has the field \"d\", which EventBox does not use"},
        {(R"({"events":[{"id":"EV-X",)" + option +
          R"(,"goEvent":{"behaviour":"EventWanderingVan","dataTrader":"WM-01","a":"a","b":"b","c":"c","d":"d"}}]})"),
         "\"dataTrader\" must name a trader card"},
    };
    for (const Case& c : cases) {
        const std::string& text = c.json;
        auto errors = LoadText(text);
        std::string all = Joined(errors);
        // The expected text is only a part of the output, so further errors do not fail a case.
        EXPECT_NE(all.find(c.expected), std::string::npos) << text << "\n gave: " << all;
    }
    // Two events under one id.
    std::string one =
        R"({"id":"EV-X",)" + option + R"(,"goEvent":{"behaviour":"EventOfficer","a":"a","b":"b"}})";
    // The repeated event is valid by itself, as the last check shows, so the shared id is the only
    // fault.
    EXPECT_NE(Joined(LoadText("{\"events\":[" + one + "," + one + "]}")).find("a second event with this id"),
              std::string::npos);
    EXPECT_TRUE(LoadText("{\"events\":[" + one + "]}").empty());
}

} // namespace talom::game::test
