#pragma once
// Deflate compression (zlib) for the files the game writes in bulk (replays).
#include <optional>
#include <string>
#include <string_view>

namespace talom::engine {

// `bytes` compressed with zlib at `level` (1 fastest ... 9 smallest).
std::string Deflate(std::string_view bytes, int level = 6);
// The bytes `compressed` holds, which must be exactly `size` long; nothing when the data is
// damaged or of another size (a file that lies about its size is refused, never trusted).
std::optional<std::string> Inflate(std::string_view compressed, std::size_t size);

} // namespace talom::engine
