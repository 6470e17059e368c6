/*
 * Turns a finished mono buffer into a file on disk, as 16-bit PCM WAV or as Ogg Vorbis. The WAV
 * path builds the whole file in memory and writes it in one go. The Ogg path sends samples through
 * the Vorbis encoder, packs the resulting packets into Ogg pages and writes each page as it fills.
 * Both share the helpers that open and write, which turn a failure into an exception naming the
 * path.
 */
#include "SoundFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace talom::tools {
namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const std::string& path) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot write " + path);
    return f;
}

void Put(std::FILE* f, const void* data, std::size_t size, const std::string& path) {
    if (std::fwrite(data, 1, size, f) != size) throw std::runtime_error("cannot write " + path);
}

// Appends the low bytes of v, lowest first, whatever the host's byte order: 0x1234 with bytes = 2
// gives 0x34, 0x12.
void PutLe(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back((unsigned char)((v >> (8 * i)) & 0xFF));
}

} // namespace

void SoundFile::WriteWav(const std::string& path, const Buffer& buffer) {
    const std::uint32_t dataBytes = std::uint32_t(buffer.Size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string("RIFF"))
        out.push_back((unsigned char)c);
    // Counts all that follows this field: 4 + 24 + 8 header bytes plus the samples. 100 samples
    // give 200 data bytes, so 236 here.
    PutLe(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        out.push_back((unsigned char)c);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, 1, 2); // mono
    PutLe(out, std::uint32_t(buffer.Rate()), 4);
    PutLe(out, std::uint32_t(buffer.Rate() * 2), 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    for (char c : std::string("data"))
        out.push_back((unsigned char)c);
    PutLe(out, dataBytes, 4);
    for (std::size_t i = 0; i < buffer.Size(); ++i) {
        const float s = std::clamp(buffer[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, where 32768 would not fit.
        const auto v = std::int16_t(std::lround(s * 32767.0f));
        PutLe(out, std::uint16_t(v), 2);
    }
    File f = Open(path);
    Put(f.get(), out.data(), out.size(), path);
}

void SoundFile::WriteOgg(const std::string& path, const Buffer& buffer, float quality, std::uint32_t serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, buffer.Rate(), quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("the Vorbis encoder refused its settings for " + path);
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    // Without a slash, npos + 1 wraps to 0 and the whole path is the title.
    vorbis_comment_add_tag(&vc, "TITLE", path.substr(path.find_last_of('/') + 1).c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, int(serial));

    File f = Open(path);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    // Flushing forces out a part-filled page, so audio starts on a new page, as Ogg Vorbis
    // requires.
    while (ogg_stream_flush(&os, &og) != 0) {
        Put(f.get(), og.header, std::size_t(og.header_len), path);
        Put(f.get(), og.body, std::size_t(og.body_len), path);
    }

    const std::size_t chunk = 4096;
    std::size_t pos = 0;
    bool eos = false;
    while (!eos) {
        const std::size_t n = std::min(chunk, buffer.Size() - pos);
        // Writing 0 samples marks the end of input; the encoder then flags its last packet, whose
        // page sets eos and ends the loop. 5000 samples go in as 4096, 904, then 0.
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** in = vorbis_analysis_buffer(&vd, int(n));
            for (std::size_t i = 0; i < n; ++i)
                in[0][i] = buffer[pos + i];
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    Put(f.get(), og.header, std::size_t(og.header_len), path);
                    Put(f.get(), og.body, std::size_t(og.body_len), path);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // vb refers to vd, and vd to vi, so they are cleared in that order.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

} // namespace talom::tools
