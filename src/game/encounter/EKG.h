#pragma once
// The heartbeat monitor beside the bars: its picture and pulse follow the HP band.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Image.h"

#include <array>
#include <string>

namespace talom::game {

class EKG : public engine::Component {
  public:
    enum class Status { Fine = 0, Caution = 1, Serious = 2, Danger = 3, Dead = 4 };

    // Follows the HP band.
    static inline engine::Port<void(int hp, int maxHp)> SetColor;

    engine::Image* bg = nullptr;
    // Per band: element 0 the background picture, element 1 the trace picture.
    std::array<std::string, 2> fine, caution, serious, danger, dead;
    // The trace, filled horizontally; taken on creation.
    engine::Image* image = nullptr;
    std::array<std::string, 2> activeEkgSprites;
    float pulseDuration = 1;
    float delayBeforeNextPulse = 1;

    void Awake() override;
    void OnEnable() override;

    void ChangeStatus(int hp, int maxHp);
    void SetStatus(Status status);
    Status CurrentStatus() const { return current; }
    // The band of an HP value.
    static Status StatusFor(int hp, int maxHp);

  private:
    engine::Routine StartPulse();
    void Run();
    void Stroke(float from, float to, float delay);
    engine::Routine StrokeAfter(float from, float to, float delay);
    void StrokeDone(bool wasDraw);
    Status current = Status::Fine;
};

} // namespace talom::game
