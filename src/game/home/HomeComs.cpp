/*
 * Keeps the radio list in step with the save record by throwing away the entries and building them
 * again, at each opening and whenever RefreshComs is called, as after a card request is answered.
 */
#include "game/home/HomeComs.h"

#include "game/data/Database.h"
#include "game/home/ComRequest.h"
#include "game/home/HomeManager.h"
#include "game/presentation/AudioManager.h"

#include <vector>

namespace talom::game {

using namespace engine;

void HomeComs::Awake() {
    if (!anim) anim = GetComponent<Animator>();
}

void HomeComs::OnEnable() {
    RefreshComs();
}

void HomeComs::RefreshComs() {
    if (!requestsPanel) return;
    // The children are gathered first, so destroying them cannot shift the indices still being
    // walked.
    std::vector<GameObject*> old;
    for (int i = 0; i < requestsPanel->childCount(); ++i)
        old.push_back(requestsPanel->GetChild(i));
    for (GameObject* o : old)
        GameObject::Destroy(o);
    if (!Database::Instance || !HomeManager::Instance || !requestPanelTemplate) return;
    float top = requestsPanel->transform().sizeDelta.y / 2 - entrySpacing / 2;
    int row = 0;
    for (const std::string& id : Database::Instance->GetSaveData().coms) {
        ComPtr com = HomeManager::Instance->GetCom(id);
        if (!com) continue;
        GameObject* entry = requestPanelTemplate(requestsPanel);
        if (!entry) continue;
        // With a panel 950 high and a spacing of 190, the centres sit at 380, 190, 0 and so on;
        // row grows only for entries that were made, so a skipped id leaves no gap.
        entry->transform().localPosition = {0, top - static_cast<float>(row++) * entrySpacing, 0};
        if (auto* request = entry->GetComponent<ComRequest>()) request->SetData(com);
    }
}

void HomeComs::OnPointerClick(const PointerEventData&) {
    if (anim && anim->HasState("SlideOut"))
        anim->Play("SlideOut");
    else
        Disable();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void HomeComs::Disable() {
    gameObject()->SetActive(false);
}

} // namespace talom::game
