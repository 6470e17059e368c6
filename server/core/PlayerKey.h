#pragma once
// The player identifier is a bearer secret: whoever knows it can overwrite that player's
// record. The service keeps only its SHA-256 digest and shows a handle derived from it.
#include <cstdint>
#include <string>
#include <string_view>

namespace talom::server {

class PlayerKey {
  public:
    // SHA-256 of the identifier, as 64 lower-case hex digits.
    static std::string Digest(const std::string& userId);
    // The public handle of a player: 16 hex digits of a second hash over the digest, so
    // neither the identifier nor the stored digest can be read back from it.
    static std::string Handle(const std::string& digest);

    // The first 64 bits of a hex digest as a number (0 when it is not hex).
    static std::uint64_t Prefix(std::string_view digest);

  private:
    static std::string Sha256Hex(const std::string& data);
};

} // namespace talom::server
