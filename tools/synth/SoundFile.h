#pragma once
// Writing a finished clip: Ogg Vorbis (what the game ships), or 16-bit PCM WAV.
#include "Buffer.h"

#include <cstdint>
#include <string>

namespace talom::tools {

class SoundFile {
  public:
    // Both throw std::runtime_error when the file cannot be written.
    static void WriteWav(const std::string& path, const Buffer& buffer);
    // `serial` names the Ogg stream; a fixed one keeps the file the same from build to build.
    static void WriteOgg(const std::string& path, const Buffer& buffer, float quality, std::uint32_t serial);
};

} // namespace talom::tools
