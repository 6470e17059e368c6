#include "game/data/Utils.h"

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/data/Database.h"
#include "game/screens/GameManager.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace talom::game {

float Utils::GetAngle180(float angle) {
    float a = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
    return a > 180.0f ? a - 360.0f : a;
}

std::string Utils::GetNumbers(const std::string& input) {
    std::string digits;
    for (char c : input)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

std::string Utils::GetUniqueKey(int size) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    if (size <= 0) return {};
    std::vector<unsigned char> bytes(4 * static_cast<std::size_t>(size));
    if (!engine::CryptoRandomBytes(bytes.data(), bytes.size())) {
        // The system refused its secure source: fall back to the standard device source.
        engine::Log::Warning(
            "player key: the system's secure random source failed; using std::random_device");
        std::random_device device;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    std::string key;
    key.reserve(size);
    for (int i = 0; i < size; ++i) {
        const unsigned char* p = &bytes[4 * static_cast<std::size_t>(i)];
        std::uint32_t value = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                              std::uint32_t(p[3]) << 24;
        key += alphabet[value % 62];
    }
    return key;
}

void Utils::ShowUnableToShowRewardAd() {
    if (!Database::Instance || !GameManager::Instance) return;
    auto dialogue = Database::Instance->GetDialogue("D-06");
    if (dialogue) GameManager::Instance->ShowDialogue(dialogue, {}, {});
}

namespace {
// Seeded from the system's entropy once (or from --seed), then a counter mixed in, so
// that two shuffles in the same instant still differ and no call pays for a system call.
struct ShuffleState {
    std::atomic<std::uint32_t> base{std::random_device{}()};
    std::atomic<std::uint32_t> counter{0};
};
ShuffleState& Shuffles() {
    static ShuffleState state;
    return state;
}
} // namespace

void Utils::SeedShuffles(std::uint64_t seed) {
    Shuffles().base = static_cast<std::uint32_t>(seed ^ (seed >> 32)) ^ 0x5bd1e995u;
    Shuffles().counter = 0;
}

std::uint32_t Utils::ShuffleSeed() {
    std::uint32_t x = Shuffles().base ^ (Shuffles().counter.fetch_add(1) * 0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    return x;
}

} // namespace talom::game
