#pragma once
// Fingerprints of bytes: SHA-256 to tell whether two saves are the same, CRC-32 to tell
// whether a file came back as it was written.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace talom::engine {

using Sha256 = std::array<unsigned char, 32>;

// The SHA-256 digest of `bytes`.
Sha256 Sha256Of(std::string_view bytes);
// A digest as 64 lower-case hexadecimal digits.
std::string ToHex(const Sha256& digest);
// The CRC-32 (as zlib and PNG compute it) of `bytes`; with `before`, of the bytes whose
// CRC-32 that was followed by `bytes`.
uint32_t Crc32Of(std::string_view bytes, uint32_t before = 0);

} // namespace talom::engine
