#pragma once
// The blobber ("Z-06"): its fuse turns yellow, then red (damage 10), then it bursts and
// wipes every card that is not a zombie off the board.
#include "game/encounter/ZVariant.h"

namespace talom::game {

class ZBlobber : public ZVariant {
  public:
    CardBoard* cardBoard = nullptr;
    int actionCount = 0;

    static constexpr int FUSE_DAMAGE = 10;

    void OnEnable() override;
    void OnDestroy() override;

  protected:
    void OnAction() override;

  private:
    void Burst();
};

} // namespace talom::game
