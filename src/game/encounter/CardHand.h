#pragma once
// A card in the hand: its numbers, its place in the fan and the press-drag-release cycle.
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/encounter/Card.h"
#include "game/presentation/LongPress.h"

namespace talom::game {

class HandInfo;

// The hand behaviour of a card view. While in the hand, the usage label is the one
// store of a weapon's uses left; writing it writes the count back into the card copy.
class CardHand : public Card, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  public:
    // Seconds a card takes to slide to its place in the fan, and to lean to its angle.
    static constexpr float REPOSITION_TIME = 0.3f;
    static constexpr float ROTATION_TIME = 0.2f;
    // Seconds a released card takes to fly back to the fan.
    static constexpr float RETURN_TIME = 0.5f;
    // A card rests in the fan a little smaller than on the board, so the outer cards of a
    // full fan keep their numbers on screen; a held card is drawn larger, above everything.
    static constexpr float REST_SCALE = 0.8f;
    static constexpr float HELD_SCALE = 1.1f;
    // A held card draws above everything else on screen.
    static constexpr int HELD_SORTING_ORDER = 500;
    // A press released within this many canvas units of where it began is a tap: the card
    // is lifted out of the fan and waits for a tap on its target.
    static constexpr float TAP_DISTANCE = 24.0f;
    // Aiming over the board, the held card rides beside the column under the finger, clear
    // of the card it is aimed at, so that the target's numbers and its preview stay in
    // sight (AIM_SIDE from the finger when there is no board of three columns).
    static constexpr float AIM_SIDE = 300.0f;
    static constexpr float AIM_UP = 40.0f;
    // Below this height (the hand and the menu bar) the card stays under the finger.
    static constexpr float AIM_FROM_Y = 430.0f;
    // The header's lower edge: aiming at the top row, the held card rides lower, so that
    // the bars and their numbers stay in sight.
    static constexpr float AIM_BELOW_Y = 1690.0f;
    // How far a lifted card rises above its place in the fan, and how fast. It keeps the
    // fan's scale and stays below the menu buttons' lower edge (MENU_BAR_Y), so the Journal
    // and Backpack buttons stay in sight and in reach.
    static constexpr float LIFT_HEIGHT = 70.0f;
    static constexpr float MENU_BAR_Y = 310.0f;
    static constexpr float LIFT_TIME = 0.12f;

    // The panel holding the value and usage labels.
    HandInfo* handInfo = nullptr;
    // Damage or amount.
    engine::Text* value = nullptr;
    // Uses left.
    engine::Text* usageCount = nullptr;
    // Resting place and resting lean in the fan.
    engine::Vec2 position;
    engine::Vec3 rotation;
    // Follows the pointer.
    bool isDragging = false;
    // Held; cleared on release.
    bool isSelected = false;
    // Lifted by a tap: held without following the pointer, until the next tap.
    bool isLifted = false;

    // True in the frame a tap lifted a card: that release is not a drop on any target.
    static bool LiftedThisFrame();

    int Value() const;
    void SetValue(int v);
    int UsageCount() const;
    void SetUsageCount(int count);
    CardAudio* GetCardAudio() const { return cardAudio; }

    void Awake() override;
    void OnEnable() override;
    // A lifted card that leaves the hand some other way puts its lights out.
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    // Shows the card's numbers and panels for its kind (the board uses it for loot too).
    void ShowHandData();
    void ShowHandInfo(bool val);
    // Slides to a place in the fan from where the card is now.
    void Reposition(engine::Vec2 to);
    // Flies from one point to another.
    void Move(engine::Vec2 from, engine::Vec2 to, float dur);
    // Leans to an angle and lifts by repTo.y.
    void Rotate(engine::Vec3 rotTo, engine::Vec3 repTo);

  private:
    void SetHandData();
    void Drag(bool val);
    // Tap to target: a tap lifts the card, the next tap anywhere puts it back, and the
    // targets under that tap resolve it exactly as under a release.
    void Lift();
    void UpdateLifted();
    void PutBack();
    // A press held still: the card goes back to the fan unplayed and its popup opens.
    void Inspect();
    LongPress longPress;
    // Lights the board slots this card can be used on (or puts the lights out).
    void LightTargets(bool on);
    bool IsTargetFor(const class CardBoard* board) const;
    static inline long liftFrame = -1;
    // Where the held card rides from the pointer; eases towards AimOffset's answer.
    engine::Vec2 aimOffset;
    engine::Vec2 AimOffset(engine::Vec2 pointer) const;
    // The farthest the pointer went from the press while the card was held.
    float pressTravel = 0;
    engine::Vec2 pressAt;
    // A press began while the card was lifted; its release puts the card back.
    bool pressWhileLifted = false;
    // Grows when picked up and shrinks back into the fan when let go.
    void ScaleTo(float scale, float seconds);
    void MoveTween(const std::string& key, engine::Vec2 from, engine::Vec2 to, float dur);
    engine::Routine SetDraggingAtEndOfFrame(bool val);
};

} // namespace talom::game
