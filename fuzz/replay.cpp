// libFuzzer target for the replay reader.
#include "game/replay/ReplayFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace talom::game;

// The first byte picks the reader and the rest is its input: 4 is even and goes to Read, 5 is odd
// and goes to DecodeSegment. A single byte tests the chosen reader on an empty string.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string why;
    if (data[0] % 2 == 0) {
        auto file = ReplayFile::Read(bytes, &why);
        if (!file) {
            if (why.empty()) std::abort(); // a refusal always says why
            return 0;
        }
        // Compared with the first output, not with the input, so Read may accept bytes that Write
        // would lay out differently.
        const std::string once = file->Write();
        auto again = ReplayFile::Read(once, &why);
        if (!again || again->Write() != once) std::abort();
    } else {
        auto segment = ReplayFile::DecodeSegment(bytes, &why);
        if (!segment) {
            if (why.empty()) std::abort();
            return 0;
        }
        // The same round trip for one segment: encoding, decoding and encoding again must give
        // identical bytes.
        const std::string once = ReplayFile::EncodeSegment(*segment);
        auto again = ReplayFile::DecodeSegment(once, &why);
        if (!again || ReplayFile::EncodeSegment(*again) != once) std::abort();
    }
    return 0;
}
