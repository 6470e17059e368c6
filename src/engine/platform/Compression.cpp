#include "engine/platform/Compression.h"

#include <zlib.h>

namespace talom::engine {

std::string Deflate(std::string_view bytes, int level) {
    uLongf bound = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(bound, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), level) != Z_OK)
        return {};
    out.resize(bound);
    return out;
}

std::optional<std::string> Inflate(std::string_view compressed, std::size_t size) {
    std::string out(size, '\0');
    uLongf length = static_cast<uLongf>(size);
    uLong used = static_cast<uLong>(compressed.size());
    // uncompress2 says how much of the input it read: trailing bytes are damage too.
    const int status = uncompress2(reinterpret_cast<Bytef*>(out.data()), &length,
                                   reinterpret_cast<const Bytef*>(compressed.data()), &used);
    if (status != Z_OK || length != size || used != compressed.size()) return std::nullopt;
    return out;
}

} // namespace talom::engine
