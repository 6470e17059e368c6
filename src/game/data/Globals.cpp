/*
 * Fills in the key, backpack and radio requests; every other field keeps the default SaveData
 * gives it.
 */
#include "game/data/Globals.h"

#include "game/data/Utils.h"

namespace talom::game {

SaveData Globals::FreshSaveData() {
    SaveData data;
    data.id = Utils::GetUniqueKey(64);
    data.deck = {"WM-08:2", "WM-01:3", "WM-12:5", "WM-06:4", "SYR-01:1", "HL-01:1"};
    data.coms = {"COM-01", "COM-02", "COM-03", "COM-04"};
    return data;
}

} // namespace talom::game
