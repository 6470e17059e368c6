#pragma once
// Deflate compression (zlib) for the files the game writes in bulk (replays).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talom::engine {

// `bytes` compressed with zlib at `level` (1 fastest ... 9 smallest).
std::string Deflate(std::string_view bytes, int level = 6);
// The bytes `compressed` holds, which must be exactly `size` long; nothing when the data is
// damaged or of another size (a file that lies about its size is refused, never trusted).
std::optional<std::string> Inflate(std::string_view compressed, std::size_t size);

// A zlib stream compressed as it grows (a recording's events as they come), that can be
// finished at any moment without ending it: the bytes so far plus a closing piece give one
// whole stream, at the cost of copying the compressor's state, whatever the length.
class DeflateStream {
  public:
    explicit DeflateStream(int level = 6);
    ~DeflateStream();
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    void Add(std::string_view bytes);
    // Everything added, then `tail`, compressed as one finished stream.
    std::string FinishedWith(std::string_view tail);
    // The bytes added so far, and their CRC-32.
    std::size_t Size() const { return size; }
    uint32_t Crc() const { return crc; }

  private:
    struct State;
    State* state;
    std::string out;
    std::size_t size = 0;
    uint32_t crc = 0;
};

} // namespace talom::engine
