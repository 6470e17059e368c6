#pragma once
// The information layer over every screen: the card popup and the leaderboard, with a
// dimming backdrop; it rises above the other screens while something is shown.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Canvas.h"
#include "game/data/SOCard.h"

#include <string>

namespace talom::game {

class CardInfo;
class Leaderboard;

class CanvasInfo : public engine::Component {
  public:
    engine::GameObject* background = nullptr;
    CardInfo* cardInfo = nullptr;
    Leaderboard* leaderboard = nullptr;
    static inline engine::InstanceSlot<CanvasInfo> Instance;
    // The layer's own canvas, found on creation.
    engine::Canvas* canvas = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Opens the popup for a card, or closes it when it is open (none closes it). A port,
    // published on creation, so that the backpack and storage slots reach the layer
    // wherever it hangs; empty while there is no layer.
    static inline engine::Port<void(CardPtr)> ToggleCardInfo;
    // Opens the popup for a card held down in play (a hand, board, trader or storage card);
    // a zombie brings its rolled hit points and damage as its labels read them. Does
    // nothing while the popup is already open.
    static inline engine::Port<void(CardPtr, std::string hp, std::string damage)> InspectCard;
    // True while the card popup shows.
    bool IsCardInfoOpen() const;
    // Opens or closes the leaderboard.
    void ToggleLeaderboard();

  private:
    void _ToggleCardInfo(const CardPtr& card);
    void _InspectCard(const CardPtr& card, const std::string& hp, const std::string& damage);
    // The backdrop shows, and the layer rises to sorting order 1; hidden, it drops to -1.
    void Hide(bool val);
};

} // namespace talom::game
