#pragma once
// Every scene the game can open by name (`talom --scene NAME`, screenshots, checks).
//
// Adding a scene is one line in a new .cpp of the scene library (or of the app):
//
//     static talom::game::SceneRegistrar registrar("map", "the map screen", &BuildMapScene);
//
// where BuildMapScene(talom::engine::Engine&) builds the scene's objects under the engine's
// root. The registrar runs before main; the app links the scene library whole, so a
// registrar in it is never dropped by the linker.
#include "engine/core/Engine.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace talom::game {

// Builds a scene's objects into a fresh engine.
using BuildScene = std::function<void(engine::Engine&)>;

class SceneRegistry {
  public:
    struct Entry {
        std::string description;
        BuildScene build;
    };

    // Registers a scene; a second scene under the same name replaces nothing and is refused.
    static bool Register(const std::string& name, const std::string& description, BuildScene build) {
        return Scenes().emplace(name, Entry{description, std::move(build)}).second;
    }
    // The scene of that name, or null.
    static const Entry* Find(const std::string& name) {
        auto it = Scenes().find(name);
        return it == Scenes().end() ? nullptr : &it->second;
    }
    // Every scene name, sorted.
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& [name, entry] : Scenes())
            out.push_back(name);
        return out;
    }
    // The scene the game opens without --scene: "title" once it exists, else the engine demo.
    static std::string DefaultScene() { return Find("title") ? "title" : "engine-demo"; }

  private:
    static std::map<std::string, Entry>& Scenes() {
        static std::map<std::string, Entry> scenes;
        return scenes;
    }
};

// Registers a scene when the program starts (a static object in the scene's .cpp).
struct SceneRegistrar {
    SceneRegistrar(const std::string& name, const std::string& description, BuildScene build) {
        SceneRegistry::Register(name, description, std::move(build));
    }
};

} // namespace talom::game
