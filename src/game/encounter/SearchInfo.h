#pragma once
// The badge of a face-up container: a padlock when locked, a magnifier otherwise.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

#include <memory>

namespace talom::game {

class SOSearchable;

class SearchInfo : public engine::Component {
  public:
    engine::Image* iconSearch = nullptr;
    engine::Image* iconLock = nullptr;

    // Shows the badge for a container (asking it rolls its lock the first time).
    void Show(bool val, const std::shared_ptr<SOSearchable>& data);
};

} // namespace talom::game
