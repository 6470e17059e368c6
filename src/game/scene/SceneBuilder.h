#pragma once
// The one scene of the game, built in code: the singletons, the title screen, the map, the
// in-run screen with its panels, the fader, and the card-view and floating-text templates,
// with every reference between them set.
#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "game/data/SOLevel.h"

#include <memory>
#include <string>

namespace talom::game {

class Board;
class GameManager;
struct GameManagerParts;
class SceneWiring;
struct SceneContent;

class SceneBuilder {
  public:
    struct Options {
        // The K and L keys of the status panel change HP (a desktop debugging aid).
        bool debug = false;
        // The service of the scene's AdManager; none builds no AdManager (staged scenes, and
        // tests that bring their own).
        std::shared_ptr<engine::AdService> adService = nullptr;
        // Every kind of advert switched off (--no-ads).
        bool noAds = false;
        // The title and the map leave the top band to the banner.
        bool BannerBand() const { return adService && !noAds; }
    };
    // The options of the game itself: the house adverts, switched off by --no-ads.
    static Options GameOptions();
    // What a caller (a test, the direct entry) needs to reach.
    struct Scene {
        engine::GameObject* title = nullptr;
        engine::GameObject* map = nullptr;
        engine::GameObject* inGame = nullptr;
        GameManager* gameManager = nullptr;
        Board* board = nullptr;
        // While the scene is being built: the references between screens wait here for the
        // one phase that sets them once every screen exists.
        SceneWiring* wiring = nullptr;
        // While the scene is being built: the coordinator's parts, handed over whole at the end.
        GameManagerParts* parts = nullptr;
        // While the scene is being built: the events and radio requests, read once.
        const SceneContent* content = nullptr;
    };

    // Builds the scene under the engine's root; the title screen shows first. An object the
    // wiring names that is not there stops the build (SceneWiring::Missing, with the name), and
    // so does a part of the coordinator's that was not built (GameManager::MissingPart).
    static Scene Build(const Options& options);
    // Starts a location on the in-run screen at once (a fresh copy of `level`). A staged
    // moment passes `withWaveDialogues` false, so no story line covers what it stages.
    static void StartLocation(const Scene& scene, const LevelPtr& level, bool withWaveDialogues = true);
    // The location named `name`, or the first location of the current map when it is empty;
    // none when there is no such location.
    static LevelPtr FindLocation(const std::string& name);

    // The floating text's template.
    static engine::GameObject* BuildTextSlideOut(engine::GameObject* parent);

  private:
    static void BuildSingletons(engine::GameObject* root, Scene& scene);
    static void BuildAdManager(engine::GameObject* singletons, const Options& options);
    static engine::GameObject* BuildInGame(engine::GameObject* root, Scene& scene);
    static void BuildHeader(engine::GameObject* screen, GameManagerParts& parts);
    static void BuildBoard(engine::GameObject* screen, Scene& scene);
    static void BuildMenuBar(engine::GameObject* screen, Scene& scene);
    static void BuildPanels(engine::GameObject* screen, Scene& scene);
    // "Paused" over everything while the game stands still.
    static void BuildPausedOverlay(engine::GameObject* root);
    static void BuildFader(engine::GameObject* root, GameManagerParts& parts);
};

} // namespace talom::game
