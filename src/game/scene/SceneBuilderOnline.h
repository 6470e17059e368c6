#pragma once
// The leaderboard's pieces for any screen: the web client, the information layer (card
// popup and leaderboard browser), the upload indicator and the leaderboard button.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>

namespace talom::engine {
class Button;
}
namespace talom::game {
class CanvasInfo;
class UploadData;
class WebService;
} // namespace talom::game

namespace talom::app::OnlineUi {

// The web client. `overrideUrl` (the --leaderboard option) replaces the chosen endpoint;
// without it the local service on loopback is used unless `isOnline`.
game::WebService* BuildWebService(engine::GameObject* parent, const std::string& overrideUrl,
                                  bool isOnline = false);

// The information layer over every screen: backdrop, card popup and the leaderboard browser
// with its detail card. Hang it last under the scene root so that it draws on top.
game::CanvasInfo* BuildCanvasInfo(engine::GameObject* parent);

// The upload indicator with its bubble, at `at` (its centre) on a screen.
game::UploadData* AttachUploadIndicator(engine::GameObject* screen, engine::Vec2 at);

// A round button that opens the leaderboard (through CanvasInfo.ToggleLeaderboard).
engine::Button* AttachLeaderboardButton(engine::GameObject* screen, engine::Vec2 at);

// The map's part: the upload indicator below the header on the right, and the leaderboard
// button beside it.
game::UploadData* AttachToMap(engine::GameObject* mapScreen);

// The title screen's part: the leaderboard button in the top right corner.
engine::Button* AttachToTitle(engine::GameObject* titleScreen);

} // namespace talom::app::OnlineUi
