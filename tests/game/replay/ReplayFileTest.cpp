// The replay file: every kind of event comes back as written, over several sessions; a
// file that is not a replay, comes from a newer format, or was damaged anywhere is refused
// with a sentence that says so, and never read as something else.
#include "game/replay/ReplayFile.h"
#include "engine/platform/Compression.h"
#include "engine/platform/Digest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace talom::test {

using namespace talom::engine;
using game::ReplayEvent;
using game::ReplayFile;
using game::ReplaySegment;

namespace {

ReplayEvent Input(long step, InputEvent in) {
    ReplayEvent e;
    e.step = step;
    e.kind = ReplayEvent::Kind::Input;
    e.input = std::move(in);
    return e;
}

// A session with one of everything a step can take in.
ReplaySegment Sample(uint64_t seed) {
    ReplaySegment s;
    s.version = "0.1.0";
    s.seed = seed;
    s.save = R"({"id":"x","name":"Ada","hp":20})";
    s.settings = R"({"musicVolume":0.5})";
    s.history = "";
    s.flags = "--no-ads";
    s.events.push_back(Input(3, {InputEvent::Kind::PointerDown, {540.25f, 960.5f}, Key::None, {}}));
    s.events.push_back(Input(3, {InputEvent::Kind::PointerMove, {541.f, -2.f}, Key::None, {}}));
    s.events.push_back(Input(9, {InputEvent::Kind::PointerUp, {1079.99f, 1919.f}, Key::None, {}}));
    s.events.push_back(Input(10, {InputEvent::Kind::KeyDown, {}, Key::Escape, {}}));
    s.events.push_back(Input(11, {InputEvent::Kind::KeyUp, {}, Key::F11, {}}));
    s.events.push_back(Input(12, {InputEvent::Kind::Text, {}, Key::None, "Zoë 🧟"}));
    ReplayEvent cancel;
    cancel.step = 40;
    cancel.kind = ReplayEvent::Kind::Cancel;
    s.events.push_back(cancel);
    ReplayEvent reply;
    reply.step = 41;
    reply.kind = ReplayEvent::Kind::Reply;
    reply.sequence = 2;
    reply.result = 1;
    reply.responseCode = 200;
    reply.text = "{'days':'4'}";
    reply.error = "";
    s.events.push_back(reply);
    ReplayEvent save;
    save.step = 700000;
    save.kind = ReplayEvent::Kind::Save;
    save.digest = Sha256Of("a save");
    save.draws = 123456789;
    s.events.push_back(save);
    s.steps = 700001;
    s.day = 4;
    s.kills = -1;
    return s;
}

std::string Bytes() {
    ReplayFile file;
    file.segments = {Sample(1), Sample(0xFFFFFFFFFFFFFFFFull)};
    return file.Write();
}

// Puts a correct whole-file checksum back after a change, so only the change is judged.
std::string Resealed(std::string bytes) {
    const uint32_t crc = Crc32Of(std::string_view(bytes).substr(0, bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

void SetU32(std::string& bytes, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(v >> (8 * i));
}

} // namespace

TEST(ReplayFile, ComesBackAsWrittenOverSeveralSessions) {
    std::string why;
    auto read = ReplayFile::Read(Bytes(), &why);
    ASSERT_TRUE(read) << why;
    ASSERT_EQ(read->segments.size(), 2u);
    EXPECT_EQ(read->segments[0], Sample(1));
    EXPECT_EQ(read->segments[1], Sample(0xFFFFFFFFFFFFFFFFull));
    EXPECT_EQ(read->segments[0].SaveCount(), 1u);
    EXPECT_EQ(read->segments[0].EndDigest(), Sha256Of("a save"));
    EXPECT_EQ(ReplaySegment{}.EndDigest(), Sha256Of("")) << "a session without saves ends where it began";
}

TEST(ReplayFile, RefusesWhatIsNotAWholeReplayOfThisFormat) {
    const std::string good = Bytes();
    std::string newer = good;
    SetU32(newer, 8, 4);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x20;
    std::string liar = good; // the first session claims a larger unpacked size
    SetU32(liar, 16, 1u << 30);
    std::string tooMany = good;
    SetU32(tooMany, 12, 3);
    // A session whose bytes unpack and check, but lie about what follows the events.
    ReplaySegment s = Sample(1);
    std::string raw = ReplayFile::EncodeSegment(s);
    raw.insert(raw.size() - 24, "extra"); // between the events and the fixed tail
    ReplayFile::Packed packed{static_cast<uint32_t>(raw.size()), Crc32Of(raw), Deflate(raw)};
    const std::string trailing = ReplayFile::Assemble({packed});

    struct Case {
        std::string name, bytes, says;
    };
    for (const Case& c : std::vector<Case>{
             {"empty", "", "not a replay"},
             {"a picture", "\x89PNG\r\n\x1a\n0000000000000000", "not a replay"},
             {"the magic alone", "TALOMRPL", "cut short"},
             {"another format", Resealed(newer), "format 4"},
             {"one byte changed", flipped, "checksum"},
             {"cut short", good.substr(0, good.size() - 7), "checksum"},
             {"a session claiming a gigabyte", Resealed(liar), "too large"},
             {"more sessions than it holds", Resealed(tooMany), "damaged"},
             {"bytes after the last event", trailing, "bytes follow the last event"},
         }) {
        std::string why;
        EXPECT_FALSE(ReplayFile::Read(c.bytes, &why)) << c.name;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
}

// Sessions that pack and check but hold what no recording makes: an event after the
// session's end, a pointer at no number (it would reach the game's raycasts).
TEST(ReplayFile, RefusesEventsNoRecordingMakes) {
    ReplaySegment late = Sample(1);
    late.steps = 100; // the save at step 700000 lies beyond it
    ReplaySegment nowhere = Sample(1);
    nowhere.events[1].input.position.y = std::nanf("");
    for (const auto& [segment, says] : std::vector<std::pair<ReplaySegment, std::string>>{
             {late, "after the session's last step"}, {nowhere, "not a number"}}) {
        std::string why;
        EXPECT_FALSE(ReplayFile::DecodeSegment(ReplayFile::EncodeSegment(segment), &why));
        EXPECT_NE(why.find(says), std::string::npos) << why;
    }
}

} // namespace talom::test
