/*
 * Reads the radio request definitions from JSON and joins each one to its dialogue and behaviour.
 * Load checks the file and passes each list entry to ReadCom, which finds the dialogue by id,
 * copies it, gives the copy the behaviour named by its dialogueAction and stores it in the
 * request. The dialogues must therefore be loaded first. Faults are collected in errors, and a
 * request that cannot be completed is left out while the others still load.
 */
#include "game/home/SOCom.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "game/home/ComCard.h"
#include "game/home/ComFirstAidKit.h"
#include "game/home/ComProgress.h"
#include "game/home/ComShotgun.h"
#include "game/home/ComZombject.h"

namespace talom::game {

using engine::Json;

DialoguePtr SOCom::GetDialogue() const {
    // Hands out a clone rather than the request's own dialogue, or null when none was set.
    return dialogue ? dialogue->Clone() : nullptr;
}

std::shared_ptr<ICom> SOCom::MakeBehaviour(const std::string& name) {
    // A new behaviour must be added here as well, since an unlisted name gives null and ReadCom
    // then drops the request.
    if (name == "ComZombject") return std::make_shared<ComZombject>();
    if (name == "ComProgress") return std::make_shared<ComProgress>();
    if (name == "ComShotgun") return std::make_shared<ComShotgun>();
    if (name == "ComFirstAidKit") return std::make_shared<ComFirstAidKit>();
    return nullptr;
}

namespace {

DialoguePtr FindDialogue(const std::vector<DialoguePtr>& dialogues, const std::string& id) {
    for (const DialoguePtr& d : dialogues)
        if (d && d->id == id) return d;
    return nullptr;
}

// One request entry; none (and a line in `errors`) when it is faulty.
ComPtr ReadCom(const Json& entry, std::size_t index, const std::vector<DialoguePtr>& dialogues,
               std::vector<std::string>& errors) {
    std::string where = std::string(SOCom::COMS_FILE) + ": request " + std::to_string(index);
    if (!entry.is_object()) {
        errors.push_back(where + " must be an object");
        return nullptr;
    }
    // A missing key and a value of the wrong kind both read as empty text, so the one check below
    // catches them.
    auto text = [&](const char* key) -> std::string {
        auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto com = std::make_shared<SOCom>();
    com->id = text("id");
    com->name = text("name");
    std::string dialogueId = text("dialogue");
    if (auto it = entry.find("isRewardedAd"); it != entry.end()) {
        // A value of the wrong kind is reported, but the request is kept with its default flag.
        if (it->is_boolean())
            com->isRewardedAd = it->get<bool>();
        else
            errors.push_back(where + ": \"isRewardedAd\" must be true or false");
    }
    if (com->id.empty() || com->name.empty() || dialogueId.empty()) {
        errors.push_back(where + " needs the texts \"id\", \"name\" and \"dialogue\"");
        return nullptr;
    }
    DialoguePtr source = FindDialogue(dialogues, dialogueId);
    if (!source) {
        errors.push_back(where + " (" + com->id + ") names the dialogue \"" + dialogueId +
                         "\", which does not exist");
        return nullptr;
    }
    // The request's own dialogue, carrying the behaviour its dialogueAction names.
    auto own = std::make_shared<SODialogue>(*source);
    // The action is set on the copy, so two requests naming the same dialogue each get their own
    // behaviour and the source keeps its own.
    own->action = SOCom::MakeBehaviour(own->dialogueAction);
    if (!own->action) {
        errors.push_back(where + " (" + com->id + "): its dialogue's behaviour \"" + own->dialogueAction +
                         "\" is not a radio request behaviour");
        return nullptr;
    }
    // A card request withdraws the id it was written for: paired with another, it would never go.
    if (auto card = std::dynamic_pointer_cast<ComCard>(own->action); card && card->comId != com->id) {
        // For example, ComShotgun answers COM-03, so a request COM-01 whose dialogue names it is
        // refused here.
        errors.push_back(where + " (" + com->id + "): its dialogue's behaviour \"" + own->dialogueAction +
                         "\" answers " + card->comId);
        return nullptr;
    }
    // Bound only now, once the copy has its action.
    own->BindAction();
    com->SetDialogue(own);
    return com;
}

} // namespace

std::vector<ComPtr> SOCom::Load(const std::string& root, const std::vector<DialoguePtr>& dialogues,
                                std::vector<std::string>& errors) {
    std::vector<ComPtr> out;
    std::string path = root + "/" + COMS_FILE;
    if (!engine::Files::Exists(path)) {
        errors.push_back(std::string(COMS_FILE) + " is missing");
        return out;
    }
    std::string why;
    std::optional<std::string> text = engine::Files::ReadAllText(path, &why);
    if (!text) {
        errors.push_back(std::string(COMS_FILE) + " cannot be read (" + why + ")");
        return out;
    }
    std::string parseError;
    auto doc = engine::JsonReader::Parse(*text, &parseError);
    if (!doc || !doc->is_object() || !doc->contains("coms") || !(*doc)["coms"].is_array()) {
        errors.push_back(std::string(COMS_FILE) + " must be an object with the list \"coms\"" +
                         (parseError.empty() ? "" : " (" + parseError + ")"));
        return out;
    }
    const Json& list = (*doc)["coms"];
    // Entries are counted from 0, so "request 0" in a message is the first one.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (ComPtr com = ReadCom(list[i], i, dialogues, errors)) out.push_back(com);
    return out;
}

} // namespace talom::game
