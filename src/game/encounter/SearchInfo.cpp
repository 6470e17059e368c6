/*
 * Switches a container's badge on or off and picks its icon by the lock; without a container it
 * hides the badge and leaves the icons alone.
 */
#include "game/encounter/SearchInfo.h"

#include "game/data/SOSearchable.h"

namespace talom::game {

void SearchInfo::Show(bool val, const std::shared_ptr<SOSearchable>& data) {
    if (!data) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(val);
    bool locked = data->IsLocked();
    if (iconLock) iconLock->gameObject()->SetActive(locked);
    if (iconSearch) iconSearch->gameObject()->SetActive(!locked);
}

} // namespace talom::game
