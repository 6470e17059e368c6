#include "game/online/UserInfo.h"

#include "game/online/ReplyReader.h"
#include "game/presentation/AudioManager.h"

namespace talom::game {

namespace {

void Set(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

} // namespace

void UserInfo::Awake() {
    anim = GetComponent<engine::Animator>();
}

void UserInfo::OnEnable() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
}

void UserInfo::Show(const engine::Json& record) {
    auto field = [&record](const char* key) { return ReplyReader::Field(record, key); };
    Set(lastActive, "Last Active: " + field("last_modified"));
    Set(name, "(#" + field("rank") + ") " + field("user_name"));
    Set(days, "Days survived: " + field("days"));
    Set(zombies, "Zombies killed: " + field("zombies_killed"));
    Set(mapName, "Map: " + field("map_name"));
    Set(levelName, "Location: " + field("level_name"));
    gameObject()->SetActive(true);
}

void UserInfo::Hide() {
    if (anim && anim->HasState("SlideOut"))
        anim->Play("SlideOut");
    else
        Disable();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void UserInfo::Disable() {
    gameObject()->SetActive(false);
}

} // namespace talom::game
