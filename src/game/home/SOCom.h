#pragma once
// A radio request: its entry's text, whether answering needs a rewarded advert, and the
// dialogue whose behaviour does the request's work. Loaded from the content's coms file.
#include "game/home/ICom.h"
#include "game/narrative/SODialogue.h"

#include <memory>
#include <string>
#include <vector>

namespace talom::game {

class SOCom {
  public:
    // The file of the radio requests under the content folder.
    static constexpr const char* COMS_FILE = "coms.json";

    // The id the save record's `coms` holds ("COM-01").
    std::string id;
    // The text of the request's entry in the radio list.
    std::string name;
    // Answering needs a watched rewarded advert first.
    bool isRewardedAd = false;

    // A fresh copy of the request's dialogue; its behaviour now serves that copy.
    DialoguePtr GetDialogue() const;
    // Sets the dialogue (the loader; tests).
    void SetDialogue(DialoguePtr value) { dialogue = std::move(value); }
    // A copy of the definition, sharing the dialogue as every copy of an asset does.
    std::shared_ptr<SOCom> Clone() const { return std::make_shared<SOCom>(*this); }

    // The behaviour a dialogue names in its `dialogueAction`; none for an unknown name.
    static std::shared_ptr<ICom> MakeBehaviour(const std::string& name);
    // Reads the requests of `root`/coms.json, pairing each with its dialogue from
    // `dialogues` and that dialogue with its behaviour. Every fault goes to `errors`
    // (one line each) and its request is left out.
    static std::vector<std::shared_ptr<SOCom>> Load(const std::string& root,
                                                    const std::vector<DialoguePtr>& dialogues,
                                                    std::vector<std::string>& errors);

  private:
    DialoguePtr dialogue;
};

using ComPtr = std::shared_ptr<SOCom>;

} // namespace talom::game
