// Widgets: text markup, buttons, input fields, scroll lists and animators.
#include "Probe.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

using namespace talom::test;
using Lines = std::vector<std::string>;

namespace {

// Not pure white on purpose: text outside any tag gets 0.9 per channel, so it cannot be mistaken
// for a run tagged white, which gets 1.
const Colour BASE{0.9f, 0.9f, 0.9f, 1};
const Colour RED = Colour::FromHex(0xD94848);
const Colour BLUE = Colour::FromHex(0x19A8DB);
const Colour YELLOW = Colour::FromHex(0xF2C94C);

// An expected run, compared with a parsed one by text and by each colour channel.
struct Run {
    std::string text;
    Colour colour;
};

// An empty run list means that nothing at all comes out, as for "" and for a tag pair with nothing
// between; an empty run would fail the size check.
struct MarkupCase {
    const char* text;
    std::vector<Run> runs;
};

} // namespace

TEST(TextMarkup, ParsesIntoColouredRuns) {
    // A closing tag goes back to the enclosing colour, so in the nested case "c" is yellow again
    // and "d" is BASE. Neighbouring pieces of equal colour join, which is why grey and gray give
    // one run "gg". A refused opening tag still claims its own closing tag: after <color=nope>,
    // the first </color> stays as text and "r" is still red.
    const MarkupCase cases[] = {
        {"plain", {{"plain", BASE}}},
        {"", {}},
        {"<color=red>5</color> HP", {{"5", RED}, {" HP", BASE}}},
        {"Deal <color=#19A8DB>2</color> AV", {{"Deal ", BASE}, {"2", BLUE}, {" AV", BASE}}},
        {"<color=#FFCC9D>$3</color>", {{"$3", Colour::FromBytes(0xFF, 0xCC, 0x9D)}}},
        {"<color=#ff000080>half</color>", {{"half", Colour(1, 0, 0, 128 / 255.f)}}},
        {"<color=yellow>a<color=red>b</color>c</color>d",
         {{"a", YELLOW}, {"b", RED}, {"c", YELLOW}, {"d", BASE}}},
        {"<COLOR=RED>x</COLOR>", {{"x", RED}}},
        {"<color=\"blue\">q</color>", {{"q", BLUE}}},
        {"<color=grey>g</color><color=gray>g</color>", {{"gg", Colour::FromHex(0x9AA1A8)}}},
        {"<color=orange>o</color>", {{"o", Colour::FromHex(0xF0803C)}}},
        {"<color=green>ok</color>", {{"ok", Colour::FromHex(0x4CC16B)}}},
        {"<color=white>w</color><color=black>k</color>", {{"w", Colour::White()}, {"k", Colour::Black()}}},
        // Unknown or malformed markup is shown as typed.
        {"<b>bold</b>", {{"<b>bold</b>", BASE}}},
        {"<color=purple>p</color>", {{"<color=purple>p</color>", BASE}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", BASE}}},
        {"<color=#GGGGGG>x</color>", {{"<color=#GGGGGG>x</color>", BASE}}},
        {"a </color> b", {{"a </color> b", BASE}}},
        {"1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2", BASE}}},
        {"<color=red", {{"<color=red", BASE}}},
        {"x <<color=red>y</color>", {{"x <", BASE}, {"y", RED}}},
        {"<color=red>unclosed", {{"unclosed", RED}}},
        {"<color=red><color=nope>n</color>r</color>", {{"<color=nope>n</color>r", RED}}},
        {"<color=red></color>", {}},
    };
    for (const MarkupCase& k : cases) {
        SCOPED_TRACE(k.text);
        auto runs = Text::ParseMarkup(k.text, BASE);
        // This has to be an ASSERT, because the loop below indexes both lists by the size of the
        // parsed one and would read past the end of a shorter expectation.
        ASSERT_EQ(runs.size(), k.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, k.runs[i].text);
            // The tolerance absorbs float rounding only: one step of a colour byte is 1/255, about
            // 0.0039, so a channel that is off by one still fails.
            EXPECT_NEAR(runs[i].colour.r, k.runs[i].colour.r, 1e-5);
            EXPECT_NEAR(runs[i].colour.g, k.runs[i].colour.g, 1e-5);
            EXPECT_NEAR(runs[i].colour.b, k.runs[i].colour.b, 1e-5);
            EXPECT_NEAR(runs[i].colour.a, k.runs[i].colour.a, 1e-5);
        }
    }
}

TEST(TextMarkup, PlainTextAndRichTextSwitch) {
    Driver d;
    auto* t = GameObject::Create("Label")->AddComponent<Text>();
    t->text = "Pay <color=#FFCC9D>$3</color> for <b>it</b>";
    // Only the recognised colour tags are dropped; the <b> pair is unknown markup and stays in the
    // plain text.
    EXPECT_EQ(t->PlainText(), "Pay $3 for <b>it</b>");
    t->richText = false;
    EXPECT_EQ(t->PlainText(), t->text);
    // With markup on, the same string would split into three runs: "Pay ", "$3" and " for
    // <b>it</b>".
    ASSERT_EQ(t->Runs().size(), 1u);
    EXPECT_FALSE(t->raycastTarget) << "labels do not catch the pointer by default";
}

namespace {

// Members are built in declaration order, so the canvas layer is made once the driver exists. Keep
// layer below d when adding members.
class Widgets : public ::testing::Test {
  protected:
    Journal j; // before the driver: the teardown still logs into it
    Driver d;
    GameObject* layer = Layer("Canvas");
};

} // namespace

TEST_F(Widgets, ButtonClicksOnlyWhileInteractable) {
    // The box is centred on its position and spans x 390 to 690 and y 900 to 1020, so the point
    // (100, 100) used below lies well outside it.
    GameObject* o = Box("Play", layer, {540, 960}, {300, 120});
    auto* image = o->GetComponent<Image>();
    image->color = RED;
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    d.Step();
    EXPECT_EQ(button->targetGraphic, image) << "targets the graphic on its own object";

    d.PointerDown("Play");
    EXPECT_EQ(image->tint, button->pressedColor);
    EXPECT_EQ(image->color, RED) << "the press tints over the colour and keeps it";
    d.PointerUp();
    EXPECT_EQ(image->tint, button->normalColor);
    EXPECT_EQ(clicks, 1);

    // The pressed look follows the pointer for as long as it is held, but the click is settled by
    // where the release happens. This press leaves, returns and leaves again, so the count stays
    // at 1.
    d.PointerDown("Play");
    d.PointerMove(Vec2{100, 100});
    EXPECT_EQ(image->tint, button->normalColor) << "leaving the button drops the press look";
    d.PointerMove(Vec2{540, 960});
    EXPECT_EQ(image->tint, button->pressedColor) << "coming back while held restores it";
    d.PointerMove(Vec2{100, 100});
    d.PointerUp();
    EXPECT_EQ(clicks, 1) << "released elsewhere: no click";

    button->SetInteractable(false);
    // The tint changes inside SetInteractable itself; no frame is stepped before this check.
    EXPECT_EQ(image->tint, button->disabledColor);
    d.Tap("Play");
    EXPECT_EQ(clicks, 1);
    // The button's own flag goes back on first, so that the checks below depend on the canvas
    // group alone.
    button->SetInteractable(true);

    // A canvas group up the tree that forbids interaction silences it too.
    auto* group = layer->AddComponent<CanvasGroup>();
    group->interactable = false;
    // The button's own flag is still true here, so the answer has to come from looking up the
    // tree.
    EXPECT_FALSE(button->IsInteractable());
    d.Tap("Play");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->tint, button->disabledColor);
    group->interactable = true;
    d.Tap("Play");
    // Two, not more: the taps made while the button was blocked are lost and do not arrive later.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image->tint, button->normalColor);
}

// When the button is added there is no graphic to target yet, and no frame runs before
// SetInteractable. The target therefore has to be looked up by the time the tint is applied, not
// just once when the component is added.
TEST_F(Widgets, ButtonMadeBeforeItsImageStillFindsIt) {
    GameObject* o = GameObject::Create("Late", layer);
    auto* button = o->AddComponent<Button>();
    auto* image = o->AddComponent<Image>();
    button->SetInteractable(false);
    EXPECT_EQ(image->tint, button->disabledColor);
}

namespace {

// A name field with its label and placeholder, as the title screen has one.
struct NameField {
    // The pointers refer to components that live on their game objects; this struct does not own
    // them. The two lists stay empty until a test attaches listeners that fill them.
    InputField* field;
    Text* label;
    // Enabled only while the field's text is empty.
    Text* hint;
    std::vector<std::string> changes, submits;
};

// Builds the field with its label and hint as child objects and wires them together. It adds no
// listeners, because they would capture the local f, which is returned by value; each test hooks
// up its own copy instead. A limit of 0 means no limit.
NameField MakeField(GameObject* layer, int limit) {
    NameField f{};
    GameObject* o = Box("Name", layer, {540, 1200}, {600, 100});
    f.field = o->AddComponent<InputField>();
    f.label = GameObject::Create("Text", o)->AddComponent<Text>();
    f.hint = GameObject::Create("Placeholder", o)->AddComponent<Text>();
    f.hint->text = "Enter a name";
    f.field->textComponent = f.label;
    f.field->placeholder = f.hint;
    f.field->characterLimit = limit;
    return f;
}

} // namespace

TEST_F(Widgets, InputFieldTypingLimitAndSubmit) {
    NameField f = MakeField(layer, 6);
    f.field->onValueChanged.AddListener([&](const std::string& v) { f.changes.push_back(v); });
    f.field->onSubmit.AddListener([&](const std::string& v) { f.submits.push_back(v); });
    d.Step();
    EXPECT_TRUE(f.hint->enabled());

    d.Type("ignored");
    EXPECT_EQ(f.field->text(), "") << "typing goes nowhere until the field is tapped";
    EXPECT_FALSE(InputField::AnyFocused());

    d.Tap("Name");
    EXPECT_TRUE(f.field->isFocused());
    EXPECT_TRUE(InputField::AnyFocused());
    d.Type("Zoë");
    EXPECT_EQ(f.label->text, "Zoë");
    EXPECT_FALSE(f.hint->enabled());
    // Three characters are in and the limit is six, so only the space, "t" and "h" fit. The result
    // is seven bytes long, since ë takes two.
    d.Type(" the brave");
    EXPECT_EQ(f.field->text(), "Zoë th") << "six code points, not six bytes";
    // Four presses remove "h", "t", the space and ë, in that order.
    for (int i = 0; i < 4; ++i)
        d.Press(Key::Backspace);
    EXPECT_EQ(f.field->text(), "Zo") << "Backspace takes a whole character (ë is two bytes)";
    // A lead byte whose continuation byte never comes. It must not be stored, or the next
    // character would be appended to invalid UTF-8.
    d.Type("\xC3");             // a broken sequence
    d.Type("\x01\x1b\t");       // control characters
    d.Type("\xF0\x9F\xA7\x9F"); // a zombie, four bytes, one character
    // Checked after all three inputs, so it also proves that the broken byte and the control
    // characters left nothing behind.
    EXPECT_EQ(f.field->text(), "Zo\xF0\x9F\xA7\x9F");
    d.Press(Key::Return);
    EXPECT_EQ(f.submits, (Lines{"Zo\xF0\x9F\xA7\x9F"}));
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_FALSE(InputField::AnyFocused());
    // Seven entries: two for typing, four for Backspace and one for the last character. A string
    // typed in one go is reported once, cut to the limit, and the text typed before the field had
    // focus is missing from the list.
    EXPECT_EQ(f.changes, (Lines{"Zoë", "Zoë th", "Zoë t", "Zoë ", "Zoë", "Zo", "Zo\xF0\x9F\xA7\x9F"}))
        << "one change a frame; ignored input changes nothing";
}

TEST_F(Widgets, InputFieldEscapeAndTapElsewhereTakeTheKeyboardAway) {
    NameField f = MakeField(layer, 0);
    f.field->onSubmit.AddListener([&](const std::string& v) { f.submits.push_back(v); });
    d.Step();
    d.Tap("Name");
    d.Type("Ann");
    d.Press(Key::Escape);
    EXPECT_FALSE(f.field->isFocused());
    // Typed after Escape has taken the focus away, so "ie" is dropped while the "Ann" entered
    // before is kept.
    d.Type("ie");
    EXPECT_EQ(f.field->text(), "Ann");
    EXPECT_TRUE(f.submits.empty()) << "Escape does not submit";

    d.Tap("Name");
    d.Tap(Vec2{100, 100});
    EXPECT_FALSE(f.field->isFocused());
    d.Tap("Name");
    d.Tap("Name");
    EXPECT_TRUE(f.field->isFocused()) << "a second tap on the field keeps it";
    // The field is switched off while it still has focus. The static focus state has to be
    // released with it, or AnyFocused() would go on reporting a field that is no longer active.
    f.field->gameObject()->SetActive(false);
    EXPECT_FALSE(InputField::AnyFocused());
}

TEST_F(Widgets, InputFieldSetTextObeysTheLimitAndShowsTypedMarkupAsIs) {
    NameField f = MakeField(layer, 4);
    d.Step();
    // SetText works without focus, and the limit of 4 applies to it just as it does to typing.
    f.field->SetText("<color=red>x");
    EXPECT_EQ(f.field->text(), "<col");
    // The cut text "<col" is not a complete tag and would show as typed even with markup on, so
    // the flag is checked by itself.
    EXPECT_FALSE(f.label->richText);
    EXPECT_EQ(f.label->PlainText(), "<col");
    f.field->SetText("");
    EXPECT_TRUE(f.hint->enabled());
}

// The content is 3000 tall in a view of 1000, which leaves 2000 to scroll. Its y runs from 500 at
// the top, normalised position 1, to 2500 at the bottom, normalised position 0; in between the
// position is 1 - (y - 500) / 2000.
TEST_F(Widgets, ScrollRectDragsContentWithinRange) {
    GameObject* view = Box("List", layer, {540, 960}, {800, 1000});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("Content", view);
    content->transform().sizeDelta = {800, 3000};
    // With the pivot on the top edge, localPosition.y is the height of that edge, measured from
    // the centre of the view.
    content->transform().pivot = {0.5f, 1};
    content->transform().localPosition = {0, 500}; // top edge on the view's top edge
    scroll->content = content;
    // A row button inside the list.
    GameObject* row = Box("Row", content, {0, -50}, {800, 100});
    int rowClicks = 0;
    row->AddComponent<Button>()->onClick.AddListener([&] { ++rowClicks; });
    d.Step();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    d.Drag(Vec2{540, 700}, Vec2{540, 1100}, 4); // drag up 400: the list moves up
    // All 400 units count, including the first stretch before the press is recognised as a drag.
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 900);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 400 / 2000.f, 1e-5);

    d.Drag(Vec2{540, 500}, Vec2{540, 1400}, 5); // 900 more, then 900 where only 700 are left
    d.Drag(Vec2{540, 500}, Vec2{540, 1400}, 5);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 2500);

    // Three drags back make 2700, more than the 2000 there are, so the last one runs into the top
    // stop.
    for (int i = 0; i < 3; ++i)
        d.Drag(Vec2{540, 1400}, Vec2{540, 500}, 5);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "not past the top";

    scroll->SetVerticalNormalizedPosition(0.25f);
    // A quarter from the bottom is three quarters of the way down: 0.75 * 2000 = 1500 below the
    // starting y of 500.
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 500 + 1500);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);

    // A drag that starts on a row scrolls the list, and is no click.
    scroll->SetVerticalNormalizedPosition(1);
    Vec2 onRow = Driver::CentreOf(row);
    d.Drag(onRow, onRow + Vec2{0, 200}, 4);
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 700);
    EXPECT_EQ(rowClicks, 0) << "the list took the press over from the row";
    EXPECT_EQ(row->GetComponent<Image>()->tint, Colour::White()) << "and the row let go of its press look";
    // The centre is asked for again because the row has moved up 200 with the content.
    d.Tap(Driver::CentreOf(row));
    EXPECT_EQ(rowClicks, 1) << "a tap on a row still clicks it";
    Vec2 at = Driver::CentreOf(row);
    d.Drag(at, at + Vec2{0, 8}, 2); // a shaky tap, under the drag threshold
    EXPECT_EQ(rowClicks, 2);
}

// The content is 400 shorter than the view, so there is no range to scroll through. The position
// must then read 1, the top, and not come from a division by a negative range.
TEST_F(Widgets, ScrollRectWithShortContentDoesNotMove) {
    GameObject* view = Box("List", layer, {540, 960}, {800, 1000});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("Content", view);
    content->transform().sizeDelta = {800, 600};
    content->transform().pivot = {0.5f, 1};
    content->transform().localPosition = {0, 500};
    scroll->content = content;
    d.Drag(Vec2{540, 700}, Vec2{540, 1100}, 4);
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 500);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

namespace {

// A panel with a slide-out that switches itself off at the end, as the game's panels do.
struct Panel {
    // The animator sits on the object itself, so switching the object off also stops the component
    // that did it.
    GameObject* object;
    Animator* animator;
};

// The events hold a reference to the journal, which therefore has to outlive the animator.
Panel MakePanel(GameObject* layer, Journal& j) {
    Panel p{};
    p.object = Box("Panel", layer, {540, 960}, {900, 600});
    p.animator = p.object->AddComponent<Animator>();
    AnimatorState in = Animator::Slide("SlideIn", p.object, {540, -400}, {540, 960}, 0.5f, Ease::CubicOut);
    // Added before the earlier event at 0.2 on purpose: the tests expect EnableTap first, so
    // events fire by time and not in the order they were added. Its time equals the length of the
    // slide, so the very end has to count too.
    in.events.push_back({0.5f, [&j] { j.Add("EnableDismiss"); }});
    in.events.push_back({0.2f, [&j] { j.Add("EnableTap"); }});
    p.animator->AddState(in);
    AnimatorState out = Animator::Slide("SlideOut", p.object, {540, 960}, {540, -400}, 0.3f, Ease::Linear);
    // The event captures this plain pointer by value, since p is a local that is gone once the
    // function returns.
    GameObject* o = p.object;
    out.events.push_back({0.3f, [&j, o] {
                              j.Add("Disable");
                              o->SetActive(false);
                          }});
    p.animator->AddState(out);
    return p;
}

} // namespace

TEST_F(Widgets, AnimatorEventsFireAtTheirTimesAndPlayRestarts) {
    Panel p = MakePanel(layer, j);
    p.animator->Play("SlideIn");
    EXPECT_FLOAT_EQ(p.object->transform().localPosition.y, -400) << "the first pose shows at once";
    d.Advance(0.15f);
    EXPECT_TRUE(j.lines.empty());
    d.Advance(0.1f);
    EXPECT_EQ(j.lines, (Lines{"EnableTap"}));
    // The clip stands at 0.25 here. Had Play carried on from there, the next 0.25 would reach 0.5
    // and log EnableDismiss; after a restart it passes only the event at 0.2 again.
    p.animator->Play("SlideIn"); // from the start again
    d.Advance(0.25f);
    EXPECT_EQ(j.lines, (Lines{"EnableTap", "EnableTap"}));
    EXPECT_TRUE(d.engine().IsBusy()) << "a playing animator keeps the frames coming";
    d.Advance(0.3f);
    EXPECT_EQ(j.lines, (Lines{"EnableTap", "EnableTap", "EnableDismiss"}));
    EXPECT_FLOAT_EQ(p.object->transform().localPosition.y, 960);
    EXPECT_FALSE(p.animator->IsPlaying());
    d.Step();
    EXPECT_FALSE(d.engine().IsBusy()) << "and lets the loop rest when it is done";

    j.Clear();
    p.animator->Play("SlideOut");
    d.Advance(0.25f);
    EXPECT_TRUE(p.object->activeSelf());
    // The total is now 0.35, past the 0.3 at which the slide ends and its event switches the panel
    // off.
    d.Advance(0.1f);
    EXPECT_EQ(j.lines, (Lines{"Disable"}));
    EXPECT_FALSE(p.object->activeSelf()) << "the end of SlideOut switched the panel off";
    // The last pose is in place even though the object was switched off in the same stretch of
    // time.
    EXPECT_FLOAT_EQ(p.object->transform().localPosition.y, -400);

    p.animator->Play("Nope");
    EXPECT_EQ(p.animator->currentState(), "SlideOut") << "an unknown state does nothing";
}

TEST_F(Widgets, AnimatorPlaysItsDefaultStateOnEveryEnable) {
    Panel p = MakePanel(layer, j);
    p.object->SetActive(false);
    // Set while the panel is off, so that the SetActive below is the first enable to find a
    // default state.
    p.animator->defaultState = "SlideIn";
    p.object->SetActive(true);
    EXPECT_EQ(p.animator->currentState(), "SlideIn");
    d.Advance(0.5f);
    EXPECT_EQ(j.lines, (Lines{"EnableTap", "EnableDismiss"}));
    // SlideOut switches the panel off at 0.3. The next enable must start the default state from
    // its beginning instead of resuming SlideOut, and both events must fire again.
    p.animator->Play("SlideOut");
    d.Advance(0.4f);
    j.Clear();
    p.object->SetActive(true);
    EXPECT_EQ(p.animator->currentState(), "SlideIn");
    d.Advance(0.5f);
    EXPECT_EQ(j.lines, (Lines{"EnableTap", "EnableDismiss"}));
}

TEST_F(Widgets, AnimatorLoopsFireEventsEveryLap) {
    GameObject* o = Box("Heart", layer, {100, 100});
    auto* anim = o->AddComponent<Animator>();
    AnimatorState beat = Animator::Scale("Beat", o, 1, 1.2f, 0.5f, Ease::SineInOut);
    beat.loop = true;
    beat.events.push_back({0.25f, [&] { j.Add("thump"); }});
    anim->AddState(beat);
    anim->Play("Beat");
    // Laps last 0.5, so the event falls at 0.25, 0.75, 1.25 and 1.75; the fifth would come at
    // 2.25. Stopping at 2.1 keeps well clear of both neighbours.
    d.Advance(2.1f);
    EXPECT_EQ(j.lines.size(), 4u);
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(Widgets, FadeUsesOrAddsACanvasGroup) {
    GameObject* o = Box("Fader", layer, {540, 960}, {1080, 1920});
    auto* anim = o->AddComponent<Animator>();
    anim->AddState(Animator::Fade("Show", o, 0, 1, 1, Ease::Linear));
    // The test never adds a group itself; setting up the first fade must have done it.
    auto* group = o->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The second fade has to reuse that group: with two on one object, each fade would drive a
    // different alpha.
    anim->AddState(Animator::Fade("Hide", o, 1, 0, 1, Ease::Linear));
    EXPECT_EQ(o->GetComponents<CanvasGroup>().size(), 1u);
    anim->Play("Show");
    d.Advance(0.5f);
    // Half of a linear one-second fade; the tolerance allows for 0.02 seconds of slip in the
    // stepped time.
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    d.Advance(0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    anim->Play("Hide");
    d.Advance(1);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}
