#pragma once
// The search overlay: two seconds of rummaging through a container, then what was found.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Static.h"
#include "engine/ui/Image.h"

#include <functional>
#include <memory>

namespace talom::game {

class CardSlot;
class SOSearchable;

class SearchPanel : public engine::Component {
  public:
    // Seconds a search takes.
    static constexpr float SEARCH_TIME = 2.0f;
    // What to do when a search ends, before its result is dealt (the container leaves).
    static inline engine::Port<void()> PostSearch;

    engine::Image* imageCard = nullptr;
    engine::Image* progress = nullptr;
    std::shared_ptr<SOSearchable> data;
    engine::Handle<CardSlot> cardSlot;
    int instanceId = 0;

    void Awake() override;
    // Starts searching the container in that slot (false or no container: hides the panel).
    void Show(bool val, CardSlot* slot, std::shared_ptr<SOSearchable> container);

  private:
    void TweenProgress();
    void SpawnNewCard();
};

} // namespace talom::game
