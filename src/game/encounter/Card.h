#pragma once
// A card view: the definition it shows, its face-up state and its picture layers.
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/data/SOCard.h"

#include <string>

namespace talom::game {

class CardBoard;
class CardHand;
class CardAudio;
class CardEffects;

// The common base of the board and hand behaviours of a card view. It finds the view's
// layers by name: "Background", "Face" (with the outline), "Border", "NamePanel" (with its
// "Name" label) and "ToolInfo", the toolbox marker.
class Card : public engine::Component {
  public:
    // Which behaviour SetData switches on.
    enum class Kind { None, Board, Hand };

    static constexpr float FADE_OUT_DUR = 0.5f;

    CardPtr data;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rectTransform = nullptr;
    std::string faceUpSprite;
    std::string faceDownSprite;
    CardEffects* cardEffects = nullptr;
    engine::GameObject* toolInfo = nullptr;
    CardBoard* cardBoard = nullptr;
    CardHand* cardHand = nullptr;
    CardAudio* cardAudio = nullptr;
    int instanceId = 0;
    bool isFaceUp = false;
    engine::Image* background = nullptr;
    engine::Image* face = nullptr;
    engine::Image* border = nullptr;
    engine::GameObject* cardNamePanel = nullptr;
    engine::Text* cardName = nullptr;
    // The name on the spine of a card that can be held (the name panel's second label);
    // such a card shows its name there instead of at its foot.
    engine::Text* cardSpine = nullptr;
    engine::Outline* outline = nullptr;
    engine::Image* image = nullptr;

    void Awake() override;

    // Binds a definition to the view and switches on the behaviour of the given kind.
    void SetData(CardPtr newData, Kind type, bool faceUp);
    const CardPtr& GetData() const { return data; }
    bool IsFaceUp() const { return isFaceUp; }
    engine::Material* GetFaceMaterial() const { return face ? &face->material() : nullptr; }
    void SetFace(const std::string& sprite);
    void SetName(const std::string& name);
    // Shows or hides the name panel; an empty text keeps the name already set.
    void ShowNamePanel(bool val, const std::string& text);
    // Fades the view out over FADE_OUT_DUR and destroys it.
    void FadeOut();
    // True once the card has begun to fade away (it is leaving its place).
    bool IsFadingOut() const { return fadingOut; }
    // Cards used on the player through the use area: syringes, heals, explosives.
    bool IsUsable() const;
    // Cards that go into the hand: weapons, syringes, heals, toolboxes.
    static bool IsLootable(const CardPtr& card);

  protected:
    // The outline and the face's aspect lock follow the face-up state.
    void ApplyFaceUpLook();

  private:
    bool fadingOut = false;
};

} // namespace talom::game
