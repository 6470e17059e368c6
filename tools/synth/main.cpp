// talom-synth: makes every sound clip of the game at build time from tools/synth/clips.json.
//   talom-synth <clips.json> <output sounds dir> <manifest out>
// Every clip becomes Ogg Vorbis (short sounds at a higher quality than music); all are levelled
// to one loudness.
#include "Clips.h"
#include "SoundFile.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace talom::tools;

// Clip names are paths below the sounds folder: letters, digits, "_", "-" and "/" only,
// no empty, "." or ".." parts, so that no name can write outside it.
bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name)
        if (!(std::isalnum((unsigned char)c) || c == '_' || c == '-' || c == '/')) return false;
    return name.find("//") == std::string::npos;
}

json MakeClip(const json& clip, const fs::path& outDir) {
    const std::string name = clip.at("name").get<std::string>();
    if (!SafeName(name)) throw std::runtime_error("bad clip name \"" + name + "\"");
    const auto seed = clip.value("seed", std::uint64_t(1));
    const bool music = Clips::IsMusic(clip);
    const fs::path file = outDir / (name + ".ogg");
    fs::create_directories(file.parent_path());
    fs::remove(outDir / (name + ".wav")); // short sounds were WAV once: none is left behind
    json entry = {{"name", name}, {"file", fs::relative(file, outDir).generic_string()}};
    Buffer b = Clips::Make(clip);
    // Short sounds at a higher quality than music.
    SoundFile::WriteOgg(file.string(), b, music ? 0.2f : 0.4f, std::uint32_t(seed));
    entry["seconds"] = b.Seconds();
    entry["loop"] = music && clip.value("loop", true);
    entry["music"] = music;
    return entry;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: talom-synth <clips.json> <output sounds dir> <manifest out>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const json doc = json::parse(in);
        const fs::path outDir = argv[2];
        json clips = json::array();
        std::set<std::string> seen;
        for (const json& clip : doc.at("clips")) {
            const std::string name = clip.at("name").get<std::string>();
            if (!seen.insert(name).second) throw std::runtime_error("clip \"" + name + "\" is listed twice");
            clips.push_back(MakeClip(clip, outDir));
        }
        std::ofstream out(argv[3]);
        out << json{{"generator", "tools/synth"}, {"clips", clips}}.dump(1) << "\n";
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "talom-synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
