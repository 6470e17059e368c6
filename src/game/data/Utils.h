#pragma once
// Small shared routines: angles, digits read back from labels, keys and the shuffle.
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace talom::game {

class Utils {
  public:
    // The angle in degrees brought into the range above -180 up to 180.
    static float GetAngle180(float angle);
    // The decimal digits of `input`, in order ("Damage: 12" gives "12").
    static std::string GetNumbers(const std::string& input);
    // A key of `size` letters and digits from the system's cryptographic source.
    static std::string GetUniqueKey(int size);
    // Tells the player that a rewarded advert could not be shown (dialogue "D-06").
    static void ShowUnableToShowRewardAd();

    // Fisher-Yates from the end, in place, with a generator of its own for this call
    // (never the engine's random source, so shuffles do not disturb the seeded draws).
    template <class T> static void Shuffle(std::vector<T>& list) {
        std::mt19937 generator(ShuffleSeed());
        std::size_t n = list.size();
        while (n > 1) {
            std::uniform_int_distribution<std::size_t> pick(0, n - 1);
            std::size_t k = pick(generator);
            --n;
            std::swap(list[k], list[n]);
        }
    }

    // Makes the shuffles of this run follow `seed` (--seed: a run that can be played again).
    static void SeedShuffles(std::uint64_t seed);

  private:
    // A fresh seed for each shuffle's generator.
    static std::uint32_t ShuffleSeed();
};

} // namespace talom::game
