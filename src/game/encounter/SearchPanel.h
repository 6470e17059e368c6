#pragma once
// The search overlay: two seconds of rummaging through a container, then what was found.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Static.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>

namespace talom::game {

class CardBoard;
class CardSlot;
class SOSearchable;

class SearchPanel : public engine::Component {
  public:
    // Seconds a search takes.
    static constexpr float SEARCH_TIME = 2.0f;
    // What to do when a search ends, before its result is dealt (the container leaves).
    static inline engine::Port<void()> PostSearch;
    // True while a search runs (the exit waits for it).
    static inline engine::Port<bool()> IsSearching;

    engine::Image* imageCard = nullptr;
    // The container's name, on the name plate of its picture.
    engine::Text* cardName = nullptr;
    engine::Image* progress = nullptr;
    std::shared_ptr<SOSearchable> data;
    engine::Handle<CardSlot> cardSlot;
    int instanceId = 0;

    void Awake() override;
    // Starts searching the container in that slot (false or no container: hides the panel).
    void Show(bool val, CardSlot* slot, std::shared_ptr<SOSearchable> container);
    // Stops a search without its result (the run ended).
    void Cancel();

  private:
    // The container's own card view: the search ends into its slot only while it is there.
    engine::Handle<CardBoard> searched;
    bool searching = false;
    void TweenProgress();
    void SpawnNewCard();
};

} // namespace talom::game
