/*
 * Compresses and restores byte strings through zlib, in one call or as a stream that grows.
 * Deflate and Inflate size their output before the call, from compressBound and from the caller's
 * stated size. DeflateStream keeps a live compressor and the output so far: Add feeds both, and
 * FinishedWith closes a copy of the compressor, so adding can go on afterwards. A stream whose
 * deflateInit failed ignores Add and finishes as an empty string.
 */
#include "engine/platform/Compression.h"

#include <zlib.h>

namespace talom::engine {

std::string Deflate(std::string_view bytes, int level) {
    uLongf bound = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(bound, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), level) != Z_OK)
        return {};
    // compress2 has changed `bound` from the room available to the bytes written, so this cuts off
    // the unused zeros.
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

struct DeflateStream::State {
    z_stream z{};
    bool ok = false;
};

namespace {
// Runs deflate over what is in `z` until it has taken it all (and, finishing, said all).
void Drain(z_stream& z, int flush, std::string& out) {
    unsigned char buffer[16384];
    int status;
    do {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        status = deflate(&z, flush);
        // A full buffer may mean more output is waiting, so the loop repeats: 40000 pending bytes
        // leave as 16384, 16384 and 7232.
        out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && status == Z_OK));
}
} // namespace

DeflateStream::DeflateStream(int level) : state(new State) {
    state->ok = deflateInit(&state->z, level) == Z_OK;
    crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
}

DeflateStream::~DeflateStream() {
    if (state->ok) deflateEnd(&state->z);
    delete state;
}

void DeflateStream::Add(std::string_view bytes) {
    if (!state->ok || bytes.empty()) return;
    state->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    state->z.avail_in = static_cast<uInt>(bytes.size());
    Drain(state->z, Z_NO_FLUSH, out);
    size += bytes.size();
    crc = static_cast<uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string DeflateStream::FinishedWith(std::string_view tail) {
    if (!state->ok) return {};
    z_stream copy{};
    if (deflateCopy(&copy, &state->z) != Z_OK) return {};
    // `out` holds only what deflate has emitted; input it still buffers lives in the copied state,
    // so the result needs both.
    std::string whole = out;
    copy.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(tail.data()));
    copy.avail_in = static_cast<uInt>(tail.size());
    Drain(copy, Z_FINISH, whole);
    deflateEnd(&copy);
    return whole;
}

} // namespace talom::engine
