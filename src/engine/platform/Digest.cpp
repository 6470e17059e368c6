/*
 * Computes SHA-256 through OpenSSL and CRC-32 through zlib over bytes in memory, and spells a
 * digest as text.
 */
#include "engine/platform/Digest.h"

#include <algorithm>

#include <openssl/evp.h>
#include <zlib.h>

namespace talom::engine {

Sha256 Sha256Of(std::string_view bytes) {
    Sha256 digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

std::string ToHex(const Sha256& digest) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (unsigned char c : digest) {
        // The high half comes first, so byte 0xA7 becomes "a7".
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

uint32_t Crc32Of(std::string_view bytes, uint32_t before) {
    uLong crc = before;
    // zlib takes lengths as 32-bit counts: long inputs go in pieces.
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // Empty input skips the loop and gives `before` back; 2.5 GiB runs as pieces of 1, 1 and 0.5
    // GiB, each carrying the CRC on.
    while (left > 0) {
        const uInt n = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(p), n);
        p += n;
        left -= n;
    }
    return static_cast<uint32_t>(crc);
}

} // namespace talom::engine
