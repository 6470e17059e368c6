/*
 * Turns sessions of play into bytes and back. Writing goes from EncodeSegment through PackRaw,
 * which compresses and takes a checksum, to Assemble, which joins the segments and closes the
 * file. Reading goes the other way: ReadPacked checks the file's frame, Read inflates each segment
 * and DecodeSegment parses it. No field is named in the bytes, so encoder and decoder must keep
 * the same order and widths. Damage anywhere refuses the whole replay.
 */
#include "game/replay/ReplayFile.h"

#include "engine/platform/Compression.h"
#include "engine/platform/Files.h"

#include <cmath>
#include <cstring>

namespace talom::game {

// The file:
//   "TALOMRPL"                           8 bytes
//   version                              u32 (little-endian, as every fixed number here)
//   segment count                        u32
//   per segment: raw size u32, compressed size u32, CRC-32 of the raw bytes u32, zlib bytes
//   CRC-32 of every byte before it       u32
// A segment's raw bytes: version, seed (u64), save, settings, history, flags (strings: a
// varint length and the bytes), the events, then a fixed tail of 24 bytes: steps (u64), day
// and kills (u32) and the number of events (u64). Each event:
// the steps since the one before (varint) and a tag byte. Tag 16 + n is an input event of
// kind n (pointer: x, y, each a varint of twice its quarter units when it is a whole number of
// them, else 1 and its float bits; key: varint; text: string); 1 a press let go; 2 a web
// reply (number, result byte, status, text, error); 3 a save and 4 the session's end (a
// 32-byte SHA-256 and the draws).

using engine::InputEvent;

namespace {

// The tags below this belong to events that are not input, so a kind is stored by adding this and
// recovered by subtracting it.
constexpr uint8_t INPUT_TAG = 16;
// Quarter units below this are written as numbers (floats hold every whole number below 2^24).
constexpr float MOST_QUARTERS = 16777216.f;

// Appends to one string, left public so that callers can swap a buffer in or append raw bytes.
class Writer {
  public:
    std::string out;
    void Byte(uint8_t b) { out += static_cast<char>(b); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Seven bits to a byte, lowest first, with the top bit set on every byte but the last: 300
    // becomes 0xAC 0x02.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<uint8_t>(v));
    }
    // Moves the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    void Signed(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        U32(bits);
    }
    void Text(const std::string& s) {
        Var(s.size());
        out += s;
    }
    // A canvas coordinate: a whole number of quarter units (what a window at a plain scale
    // gives) as a short number, anything else as its exact float bits.
    void Coordinate(float f) {
        const float quarters = f * 4;
        // NaN and the infinities fail the first test. Negative zero would pass as 0 and lose its
        // sign, so the sign bit sends it, like every negative value, to the float form.
        if (std::fabs(quarters) < MOST_QUARTERS && quarters == std::floor(quarters) && !std::signbit(f)) {
            const auto q = static_cast<int64_t>(quarters);
            if (static_cast<float>(q) / 4 == f) {
                // Doubling keeps the lowest bit clear, which leaves the odd value 1 free to
                // announce the float form. 12.5 is 50 quarters and is stored as 100, in one byte.
                Var(static_cast<uint64_t>(q) << 1);
                return;
            }
        }
        Byte(1);
        Float(f);
    }
};

// Reads what Writer wrote; every read checks what is left, and the first failure sticks.
class Reader {
  public:
    explicit Reader(const std::string& bytes) : data(bytes) {}
    bool ok = true;
    std::string why;
    bool AtEnd() const { return at == data.size(); }
    std::size_t Left() const { return data.size() - at; }

    void Fail(const std::string& reason) {
        if (ok) why = reason;
        ok = false;
    }
    // After a failure this returns 0 and stays where it is, so the longer reads need no checks of
    // their own. A caller must look at `ok` before it relies on a value.
    uint8_t Byte() {
        if (!ok || at >= data.size()) return Fail("it ends too soon"), 0;
        return static_cast<uint8_t>(data[at++]);
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return v;
    }
    uint64_t U64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(Byte()) << (8 * i);
        return v;
    }
    // Takes ten bytes at most, at shifts 0 to 63. When Byte fails, its 0 has a clear top bit and
    // ends the loop.
    uint64_t Var() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Byte();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail("a number is too long");
        return 0;
    }
    int64_t Signed() {
        const uint64_t z = Var();
        // An odd number has the bits of its half flipped: 3 gives 1 ^ -1, which is -2.
        return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    }
    // A count or size that must fit what is left and a plain int.
    long Count(uint64_t most) {
        const uint64_t v = Var();
        if (v > most) return Fail("a count is out of range"), 0;
        return static_cast<long>(v);
    }
    float Float() {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    float Coordinate() {
        const uint64_t v = Var();
        if (v == 1) return Float();
        // Only 1 and even numbers are ever written, so any other odd number means damage. The
        // bound below is the one Writer keeps; 100 reads back as 50 / 4 = 12.5.
        if (v & 1) return Fail("a pointer position is damaged"), 0.f;
        if ((v >> 1) >= static_cast<uint64_t>(MOST_QUARTERS))
            return Fail("a pointer position is out of range"), 0.f;
        return static_cast<float>(static_cast<int64_t>(v >> 1)) / 4;
    }
    std::string Text() {
        const uint64_t n = Var();
        // The length is compared with what is left before it is used, so a false one can neither
        // allocate a huge string nor move the position past the end.
        if (!ok || n > Left()) return Fail("a text runs past the end"), std::string();
        std::string s = data.substr(at, static_cast<std::size_t>(n));
        at += static_cast<std::size_t>(n);
        return s;
    }
    std::string Raw(std::size_t n) {
        if (!ok || n > Left()) return Fail("it ends too soon"), std::string();
        std::string s = data.substr(at, n);
        at += n;
        return s;
    }
    std::size_t Position() const { return at; }

  private:
    // A reference, not a copy: the string must outlive the reader, which is why DecodeSegment
    // names its two parts.
    const std::string& data;
    std::size_t at = 0;
};

bool IsPointer(InputEvent::Kind k) {
    return k == InputEvent::Kind::PointerDown || k == InputEvent::Kind::PointerMove ||
           k == InputEvent::Kind::PointerUp;
}
bool IsKey(InputEvent::Kind k) {
    return k == InputEvent::Kind::KeyDown || k == InputEvent::Kind::KeyUp;
}

constexpr long MOST_STEPS = 1L << 40;
// steps (u64), day and kills (u32), the number of events (u64): fixed, at the end, so a
// recording can compress its events as they come and close the session at any moment.
constexpr std::size_t TAIL_BYTES = 24;
// The highest input kind a file may hold; a kind numbered above it would be written but refused on
// reading.
constexpr int MOST_INPUT_KIND = static_cast<int>(InputEvent::Kind::FocusGained);

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

} // namespace

engine::Sha256 ReplaySegment::EndDigest() const {
    // Going backwards, the first save met is the last one written. End events are passed over,
    // since they digest the live record and not a file.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->kind == ReplayEvent::Kind::Save) return it->digest;
    return StartDigest();
}

std::size_t ReplaySegment::SaveCount() const {
    std::size_t n = 0;
    for (const ReplayEvent& e : events)
        n += e.kind == ReplayEvent::Kind::Save ? 1 : 0;
    return n;
}

std::string ReplayFile::EncodeHead(const ReplaySegment& s) {
    Writer w;
    w.Text(s.version);
    w.U64(s.seed);
    w.Text(s.save);
    w.Text(s.settings);
    w.Text(s.history);
    w.Text(s.flags);
    // A member of a local is not moved by a plain return, so without the move the string would be
    // copied.
    return std::move(w.out);
}

std::string ReplayFile::EncodeTail(const ReplaySegment& s) {
    Writer w;
    w.U64(static_cast<uint64_t>(s.steps));
    w.U32(static_cast<uint32_t>(s.day));
    w.U32(static_cast<uint32_t>(s.kills));
    w.U64(s.events.size());
    return std::move(w.out);
}

void ReplayFile::EncodeEvent(const ReplayEvent& e, long& lastStep, std::string& out) {
    Writer w;
    // The caller's buffer is swapped in and, at the end, swapped back, so adding an event does not
    // begin by copying all those before it.
    w.out.swap(out);
    // Only the distance is stored: events at steps 10, 10 and 25 give 10, 0 and 15. Steps must
    // never fall, as a negative distance would wrap to a huge number that DecodeSegment refuses.
    w.Var(static_cast<uint64_t>(e.step - lastStep));
    lastStep = e.step;
    switch (e.kind) {
    case ReplayEvent::Kind::Input: {
        const InputEvent& in = e.input;
        w.Byte(static_cast<uint8_t>(INPUT_TAG + static_cast<int>(in.kind)));
        // Kinds that are neither pointer, key nor text carry nothing beyond their tag.
        if (IsPointer(in.kind)) {
            w.Coordinate(in.position.x);
            w.Coordinate(in.position.y);
        } else if (IsKey(in.kind)) {
            w.Var(static_cast<uint64_t>(static_cast<int>(in.key)));
        } else if (in.kind == InputEvent::Kind::Text) {
            w.Text(in.text);
        }
        break;
    }
    case ReplayEvent::Kind::Cancel:
        w.Byte(1);
        break;
    case ReplayEvent::Kind::Reply:
        w.Byte(2);
        w.Var(static_cast<uint64_t>(e.sequence));
        w.Byte(static_cast<uint8_t>(e.result));
        w.Signed(e.responseCode);
        w.Text(e.text);
        w.Text(e.error);
        break;
    case ReplayEvent::Kind::Save:
    case ReplayEvent::Kind::End:
        w.Byte(e.kind == ReplayEvent::Kind::Save ? 3 : 4);
        // The digest has a fixed size, so it goes in without a length and the reader takes the
        // same number of bytes.
        w.out.append(reinterpret_cast<const char*>(e.digest.data()), e.digest.size());
        w.Var(e.draws);
        break;
    }
    out.swap(w.out);
}

std::string ReplayFile::EncodeSegment(const ReplaySegment& s) {
    std::string out = EncodeHead(s);
    // Starts from 0 as the decoder does, so the first distance is the first event's own step.
    long last = 0;
    for (const ReplayEvent& e : s.events)
        EncodeEvent(e, last, out);
    return out + EncodeTail(s);
}

std::optional<ReplaySegment> ReplayFile::DecodeSegment(const std::string& bytes, std::string* error) {
    ReplaySegment s;
    // Also keeps the subtractions below from wrapping round.
    if (bytes.size() < TAIL_BYTES) {
        SetError(error, "a session's record is damaged: it ends too soon");
        return std::nullopt;
    }
    // The tail is cut off by its fixed size and read first, because its step and event counts are
    // needed to check the events that stand before it.
    const std::string body = bytes.substr(0, bytes.size() - TAIL_BYTES);
    const std::string tailBytes = bytes.substr(bytes.size() - TAIL_BYTES);
    Reader tail(tailBytes);
    const uint64_t steps = tail.U64();
    s.day = static_cast<int32_t>(tail.U32());
    s.kills = static_cast<int32_t>(tail.U32());
    const uint64_t events = tail.U64();
    Reader r(body);
    s.version = r.Text();
    s.seed = r.U64();
    s.save = r.Text();
    s.settings = r.Text();
    s.history = r.Text();
    s.flags = r.Text();
    // Noted on `r` although the number came from the tail, so that one flag and one reason cover
    // the whole segment. If the head has already failed, its reason stands.
    if (steps > static_cast<uint64_t>(MOST_STEPS)) r.Fail("a count is out of range");
    s.steps = static_cast<long>(steps);
    // Each event takes two bytes at least: a count beyond that is a lie.
    if (events > r.Left() / 2) r.Fail("it claims more events than it holds");
    const long count = r.ok ? static_cast<long>(events) : 0;
    long step = 0;
    for (long i = 0; r.ok && i < count; ++i) {
        ReplayEvent e;
        // Distances cannot be negative, so the events come out in step order whatever the bytes
        // say. The sum is checked against the last step on every turn, which also keeps it from
        // growing without bound.
        step += r.Count(MOST_STEPS);
        if (step > s.steps) r.Fail("an event comes after the session's last step");
        e.step = step;
        const uint8_t tag = r.Byte();
        // The range is tested before the cast, so no number beyond the known kinds becomes an
        // input kind.
        if (tag >= INPUT_TAG && tag <= INPUT_TAG + MOST_INPUT_KIND) {
            e.kind = ReplayEvent::Kind::Input;
            e.input.kind = static_cast<InputEvent::Kind>(tag - INPUT_TAG);
            if (IsPointer(e.input.kind)) {
                e.input.position.x = r.Coordinate();
                e.input.position.y = r.Coordinate();
                // The float form can hold any bit pattern, NaN and infinities included, so the
                // values are tested after reading.
                if (!std::isfinite(e.input.position.x) || !std::isfinite(e.input.position.y))
                    r.Fail("a pointer position is not a number");
            } else if (IsKey(e.input.kind)) {
                e.input.key = static_cast<engine::Key>(r.Count(1u << 20));
            } else if (e.input.kind == InputEvent::Kind::Text) {
                e.input.text = r.Text();
            }
        } else if (tag == 1) {
            e.kind = ReplayEvent::Kind::Cancel;
        } else if (tag == 2) {
            e.kind = ReplayEvent::Kind::Reply;
            e.sequence = r.Count(MOST_STEPS);
            e.result = r.Byte();
            e.responseCode = static_cast<long>(r.Signed());
            e.text = r.Text();
            e.error = r.Text();
        } else if (tag == 3 || tag == 4) {
            e.kind = tag == 3 ? ReplayEvent::Kind::Save : ReplayEvent::Kind::End;
            const std::string digest = r.Raw(e.digest.size());
            // After a failure `digest` is empty, and copying a full digest from it would read past
            // its end.
            if (r.ok) std::memcpy(e.digest.data(), digest.data(), e.digest.size());
            e.draws = r.Var();
        } else {
            r.Fail("an event is of an unknown kind");
        }
        if (r.ok) s.events.push_back(std::move(e));
    }
    // The events must fill the body exactly. A count that is too small leaves bytes over and is
    // caught here; one that is too large runs out of bytes in the loop.
    if (r.ok && !r.AtEnd()) r.Fail("bytes follow the last event");
    if (!r.ok) {
        SetError(error, "a session's record is damaged: " + r.why);
        return std::nullopt;
    }
    return s;
}

ReplayFile::Packed ReplayFile::Pack(const ReplaySegment& segment) {
    return PackRaw(EncodeSegment(segment), 6);
}

ReplayFile::Packed ReplayFile::PackRaw(const std::string& raw, int level) {
    Packed p;
    p.rawSize = static_cast<uint32_t>(raw.size());
    // Taken of the raw bytes, so that Read checks the result of inflating and not merely the
    // compressed form.
    p.crc = engine::Crc32Of(raw);
    p.compressed = engine::Deflate(raw, level);
    return p;
}

std::string ReplayFile::Assemble(const std::vector<Packed>& segments) {
    Writer w;
    w.out.append(MAGIC, 8);
    w.U32(VERSION);
    w.U32(static_cast<uint32_t>(segments.size()));
    for (const Packed& p : segments) {
        w.U32(p.rawSize);
        w.U32(static_cast<uint32_t>(p.compressed.size()));
        w.U32(p.crc);
        w.out += p.compressed;
    }
    // The checksum is computed before U32 appends anything, so it covers all that precedes it and
    // not its own four bytes.
    w.U32(engine::Crc32Of(w.out));
    return std::move(w.out);
}

std::string ReplayFile::Write() const {
    std::vector<Packed> packed;
    for (const ReplaySegment& s : segments)
        packed.push_back(Pack(s));
    return Assemble(packed);
}

std::optional<std::vector<ReplayFile::Packed>> ReplayFile::ReadPacked(const std::string& bytes,
                                                                      std::string* error) {
    if (bytes.size() < 8 || bytes.compare(0, 8, MAGIC, 8) != 0) {
        SetError(error, "it is not a replay of this game");
        return std::nullopt;
    }
    // The least a file can hold: magic, version, segment count and closing checksum, 20 bytes. The
    // fixed reads and the `size() - 4` below rely on it.
    if (bytes.size() < 8 + 4 + 4 + 4) {
        SetError(error, "the replay is cut short");
        return std::nullopt;
    }
    Reader head(bytes);
    head.Raw(8);
    const uint32_t version = head.U32();
    // Compared before the checksum, so a file of another format is reported as that and not as
    // damaged. Only the same number passes; older formats are refused like newer ones.
    if (version != VERSION) {
        SetError(error, "the replay is of format " + std::to_string(version) + "; this game reads format " +
                            std::to_string(VERSION));
        return std::nullopt;
    }
    const std::string body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes);
    tail.Raw(bytes.size() - 4);
    if (tail.U32() != engine::Crc32Of(body)) {
        SetError(error, "the replay is damaged (its checksum does not match)");
        return std::nullopt;
    }
    Reader r(body);
    // Skips the magic and the version, 8 + 4 bytes, which were checked above.
    r.Raw(12);
    const uint32_t count = r.U32();
    if (count > MOST_SEGMENTS) r.Fail("it claims too many sessions");
    std::vector<Packed> out;
    for (uint32_t i = 0; r.ok && i < count; ++i) {
        Packed p;
        p.rawSize = r.U32();
        const uint32_t size = r.U32();
        p.crc = r.U32();
        // Read passes this size on to Inflate, so the claim is bounded before anything is
        // unpacked.
        if (p.rawSize > MOST_SEGMENT_BYTES) r.Fail("a session claims to be too large");
        p.compressed = r.Raw(size);
        if (r.ok) out.push_back(std::move(p));
    }
    if (r.ok && !r.AtEnd()) r.Fail("bytes follow the last session");
    if (!r.ok) {
        SetError(error, "the replay is damaged: " + r.why);
        return std::nullopt;
    }
    return out;
}

std::optional<ReplayFile> ReplayFile::Read(const std::string& bytes, std::string* error) {
    auto packed = ReadPacked(bytes, error);
    if (!packed) return std::nullopt;
    ReplayFile file;
    for (const Packed& p : *packed) {
        std::optional<std::string> raw = engine::Inflate(p.compressed, p.rawSize);
        if (!raw || engine::Crc32Of(*raw) != p.crc) {
            // The segments decoded so far plus one: the message counts sessions from 1.
            SetError(error, "the replay is damaged: session " + std::to_string(file.segments.size() + 1) +
                                " does not unpack");
            return std::nullopt;
        }
        std::optional<ReplaySegment> segment = DecodeSegment(*raw, error);
        if (!segment) return std::nullopt;
        file.segments.push_back(std::move(*segment));
    }
    return file;
}

std::optional<ReplayFile> ReplayFile::Load(const std::string& path, std::string* error) {
    std::string cannot;
    std::optional<std::string> bytes = engine::Files::ReadAllText(path, &cannot, MOST_FILE_BYTES);
    if (!bytes) {
        SetError(error, "cannot read " + path + (cannot.empty() ? "" : ": " + cannot));
        return std::nullopt;
    }
    // Collected separately so that the path can be put in front of the reason.
    std::string why;
    std::optional<ReplayFile> file = Read(*bytes, &why);
    if (!file) SetError(error, path + ": " + why);
    return file;
}

} // namespace talom::game
