#pragma once
// A campaign's replay: for each session of play, the seed, the files the session started
// from and every input at the step it was taken, with the digest of each save written. The
// game run again from the same files with the same inputs at the same steps plays the same
// run, card for card.
//
// On disk: "TALOMRPL", a version, the segments (each compressed with zlib and checked by a
// CRC-32 of its bytes) and a CRC-32 of the whole file. See ReplayFile.cpp for the layout.
#include "engine/core/Input.h"
#include "engine/platform/Digest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talom::game {

// One thing a step took in: an input event, a press let go when the window went away, a web
// reply delivered, or a save written (its digest, to be compared when the run is played
// again); and the session's end (the digest of the live record then, saved or not).
struct ReplayEvent {
    enum class Kind : uint8_t { Input = 0, Cancel = 1, Reply = 2, Save = 3, End = 4 };
    long step = 0;
    Kind kind = Kind::Input;
    engine::InputEvent input{engine::InputEvent::Kind::PointerMove, {}, engine::Key::None, {}};
    // A reply: the request's number, how it ended, the status and the texts.
    long sequence = 0;
    int result = 0;
    long responseCode = 0;
    std::string text;
    std::string error;
    // A save or the end: the digest of the record's text, and the random draws taken by then.
    engine::Sha256 digest{};
    uint64_t draws = 0;

    bool operator==(const ReplayEvent&) const = default;
};

// One session of play.
struct ReplaySegment {
    std::string version;             // the game that recorded it
    uint64_t seed = 0;               // the session's random seed
    std::string save;                // the save file the session started from
    std::string settings;            // the settings file then (empty when there was none)
    std::string history;             // the record of runs then (empty when there was none)
    std::string flags;               // the command-line switches that shape the game ("--no-ads")
    std::vector<ReplayEvent> events; // in step order
    long steps = 0;                  // the steps the session ran
    int day = 0;                     // the day and kills reached when it ended
    int kills = 0;

    engine::Sha256 StartDigest() const { return engine::Sha256Of(save); }
    // The digest of the last save written in the session, else of the one it started from.
    engine::Sha256 EndDigest() const;
    std::size_t SaveCount() const;

    bool operator==(const ReplaySegment&) const = default;
};

class ReplayFile {
  public:
    static constexpr const char* MAGIC = "TALOMRPL";
    static constexpr uint32_t VERSION = 3;
    // A segment never inflates past this (a file that claims more is refused).
    static constexpr uint32_t MOST_SEGMENT_BYTES = 64u << 20;
    static constexpr uint32_t MOST_SEGMENTS = 100000;
    // The largest replay file read (a campaign's is a few dozen KiB).
    static constexpr std::size_t MOST_FILE_BYTES = 256u << 20;

    std::vector<ReplaySegment> segments;

    // The segment in its stored form (uncompressed) and back; nothing when damaged.
    static std::string EncodeSegment(const ReplaySegment& segment);
    static std::optional<ReplaySegment> DecodeSegment(const std::string& bytes, std::string* error = nullptr);

    // The whole file from segments already compressed (a recording keeps the finished ones).
    struct Packed {
        uint32_t rawSize = 0;
        uint32_t crc = 0;
        std::string compressed;
    };
    static Packed Pack(const ReplaySegment& segment);
    static Packed PackRaw(const std::string& raw, int level);
    // A segment's stored form in three parts, so a recording encodes and compresses each
    // event once: the head (what the session began with), the events, appended one by one
    // (`lastStep` carries the step of the one before), and the tail (steps, day, kills and
    // the number of events).
    static std::string EncodeHead(const ReplaySegment& segment);
    static std::string EncodeTail(const ReplaySegment& segment);
    static void EncodeEvent(const ReplayEvent& event, long& lastStep, std::string& out);
    static std::string Assemble(const std::vector<Packed>& segments);

    std::string Write() const;
    // The replay in `bytes`; nothing, with `error` saying why in a sentence, when it is not
    // a replay, comes from a newer game or is damaged.
    static std::optional<ReplayFile> Read(const std::string& bytes, std::string* error = nullptr);
    // Reads a file from disk (the same errors, and one for a file that cannot be read).
    static std::optional<ReplayFile> Load(const std::string& path, std::string* error = nullptr);
    // The packed segments of `bytes` as they are (to append to a recording); nothing when damaged.
    static std::optional<std::vector<Packed>> ReadPacked(const std::string& bytes,
                                                         std::string* error = nullptr);
};

} // namespace talom::game
