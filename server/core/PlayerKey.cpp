/*
 * Derives from a player identifier the digest that is stored, the number the ranking looks players
 * up by, and the public handle.
 */
#include "server/core/PlayerKey.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace talom::server {

std::string PlayerKey::Sha256Hex(const std::string& data) {
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), hash, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(digits[hash[i] >> 4]);
        hex.push_back(digits[hash[i] & 15]);
    }
    return hex;
}

std::string PlayerKey::Digest(const std::string& userId) {
    return Sha256Hex(userId);
}

std::uint64_t PlayerKey::Prefix(std::string_view digest) {
    if (digest.size() < 16) return 0;
    std::uint64_t value = 0;
    for (char c : digest.substr(0, 16)) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return 0;
        // Each digit shifts the rest up four bits, so 16 digits fill the 64 bits exactly; fourteen
        // zeros and "1f" give 31.
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::string PlayerKey::Handle(const std::string& digest) {
    // Handles already stored depend on this prefix text and length; changing either would give
    // players new ones.
    return Sha256Hex("talom-leaderboard handle:" + digest).substr(0, 16);
}

} // namespace talom::server
