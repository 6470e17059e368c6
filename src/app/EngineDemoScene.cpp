/*
 * Builds one staged screen that puts the engine's widgets side by side: text, images, bars, a
 * button, an input field, a scrolling list and shader effects. BuildEngineDemo makes a root object
 * with a canvas and hands it to the small builders, which hang their objects under it at fixed
 * canvas positions, y growing upwards. Later steps find earlier objects by name through FindDeep,
 * so both the names and the order of the calls matter. Listeners and the ripple tween outlive the
 * builders, so they hold objects by Handle and check it before use. Button presses, submitted
 * names and the back key are echoed on stdout.
 */
#include "app/EngineDemoScene.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Tween.h"
#include "engine/sdl/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiKit.h"
#include "game/scene/SceneRegistry.h"

#include <cstdio>
#include <string>

namespace talom::app {

using namespace talom::engine;

namespace {
// The demo's panels let the screen show through a little.
constexpr Colour PANEL = Theme::PANEL.WithAlpha(Theme::PANEL_ALPHA);

void Header(GameObject* root) {
    Text* title =
        UiKit::PlainLabel(root, "Title", {540, 1800}, {1000, 140}, "ENGINE DEMO", 140, FontFace::Display);
    auto* outline = title->gameObject()->AddComponent<Outline>();
    outline->effectColor = Theme::BLACK.WithAlpha(0.8f);
    outline->effectDistance = {4, -4};
    UiKit::PlainLabel(root, "Subtitle", {540, 1690}, {1000, 60},
                      "Every widget of the " + Theme::Coloured(Theme::AV, "engine") + ", drawn by " +
                          Theme::Coloured(Theme::REWARD, "SDL2"),
                      40);
}

void Images(GameObject* root) {
    UiKit::Rect(root, "RedBox", {150, 1500}, {160, 160}, Theme::RED);
    UiKit::BorderedPanel(root, "RoundPanel", {370, 1500}, {160, 160}, PANEL);
    Image* star = UiKit::Node(root, "Star", {590, 1500}, {150, 150})->AddComponent<Image>();
    star->sprite = "demo/star";
    star->color = Theme::REWARD;
    star->transform().localRotation = 30;
    // Its rect is smaller than the first star's, but the scale draws it larger: 120 * 1.4 = 168
    // units a side against 150.
    Image* big = UiKit::Node(root, "StarScaled", {830, 1500}, {120, 120})->AddComponent<Image>();
    big->sprite = "demo/star";
    big->color = Theme::AV;
    big->transform().localScale = {1.4f, 1.4f, 1};
    Image* wide = UiKit::Node(root, "WideCard", {1000, 1500}, {120, 160})->AddComponent<Image>();
    wide->sprite = "demo/card";
    wide->preserveAspect = true;
}

// `name` is the prefix of the object names, so "HP" yields "HPLabel", "HPBack", "HPFill" and
// "HPValue"; renaming a bar renames what lookups rely on. `fill` is a share from 0 to 1, while
// `label` is free text that nothing checks against it: the caller keeps the two in step, as with
// 0.75 and "3 / 4".
void Bar(GameObject* root, const std::string& name, float y, Colour colour, float fill,
         Image::FillOrigin origin, const std::string& label) {
    UiKit::PlainLabel(root, name + "Label", {110, y}, {120, 60}, name, 56, FontFace::Display, colour,
                      TextAlign::MiddleLeft);
    Image* back = UiKit::Rect(root, name + "Back", {600, y}, {800, 56}, Theme::FIELD);
    // A child of the back at its centre and of the same size, so the fill amount alone decides how
    // much shows: 0.5 covers 400 of the 800 units, starting from the side `origin` names.
    Image* f = UiKit::Rect(back->gameObject(), name + "Fill", {0, 0}, {800, 56}, colour);
    f->fillAmount = fill;
    f->fillOrigin = origin;
    UiKit::PlainLabel(back->gameObject(), name + "Value", {0, 0}, {800, 56}, label, 44, FontFace::Display);
}

void Paragraph(GameObject* root) {
    // The texts are placed relative to this panel's centre. The paragraph spans y 120 down to -80
    // and the small print -80 down to -120, which keeps both inside the panel's half height of 130
    // without overlapping.
    GameObject* panel = UiKit::BorderedPanel(root, "TextPanel", {540, 1010}, {960, 260}, PANEL)->gameObject();
    Text* p = UiKit::PlainLabel(
        panel, "Paragraph", {0, 20}, {900, 200},
        "The clown deals <color=red>5</color> damage and calls in a zombie after every action. "
        "Sell the crowbar for " +
            Theme::Coloured(Theme::MONEY, "$3") + " at the trader.",
        44, FontFace::Body, Theme::BODY, TextAlign::UpperLeft);
    // The sentence is longer than the 900 units of its box, so it has to break into lines.
    p->wordWrap = true;
    UiKit::PlainLabel(panel, "Small", {0, -100}, {900, 40}, "small print, right aligned", 36,
                      FontFace::BodyBold, Theme::MUTED, TextAlign::MiddleRight);
}

void ButtonRow(GameObject* root) {
    Image* slab = UiKit::Rect(root, "Button", {300, 760}, {420, 130}, Theme::BORDER, 12);
    auto* button = slab->gameObject()->AddComponent<Button>();
    auto* click = slab->gameObject()->AddComponent<AudioSource>();
    click->clip = {"sfx/ui_button"};
    UiKit::PlainLabel(slab->gameObject(), "ButtonLabel", {0, 0}, {420, 130}, "PRESS ME", 64,
                      FontFace::Display);
    Text* clicks = UiKit::PlainLabel(root, "Clicks", {780, 760}, {480, 80}, "Clicks: 0", 48, FontFace::Body,
                                     Theme::BODY, TextAlign::MiddleLeft);
    Handle<Text> clicksHandle(clicks);
    // The count sits behind a shared pointer so that copies of the listener go on with one number,
    // and so that the lambda can change it without being mutable.
    auto count = std::make_shared<int>(0);
    Handle<AudioSource> clickSound(click);
    button->onClick.AddListener([clicksHandle, count, clickSound] {
        ++*count;
        if (AudioSource* sound = clickSound.get()) sound->Play();
        std::printf("engine-demo: button clicked %d\n", *count);
        // Stdout is usually buffered in blocks when it goes to a pipe; flushing lets a program
        // reading it see the click at once.
        std::fflush(stdout);
        if (Text* t = clicksHandle.get())
            t->text = "Clicks: " + Theme::Coloured(Theme::SUCCESS, std::to_string(*count));
    });
}

void NameField(GameObject* root) {
    // Theme::PANEL is named in full here: the bare PANEL of this file is the translucent one.
    Image* back = UiKit::Rect(root, "NameField", {540, 600}, {700, 110}, Theme::PANEL, 12);
    auto* field = back->gameObject()->AddComponent<InputField>();
    field->characterLimit = 16;
    // The hint and the typed text share the same rect and alignment, so what is typed begins
    // exactly where the hint stood.
    Text* hint = UiKit::PlainLabel(back->gameObject(), "Placeholder", {0, 0}, {640, 90}, "Type your name", 44,
                                   FontFace::Body, Theme::MUTED, TextAlign::MiddleLeft);
    Text* typed = UiKit::PlainLabel(back->gameObject(), "Typed", {0, 0}, {640, 90}, "", 44, FontFace::Body,
                                    Theme::BODY, TextAlign::MiddleLeft);
    field->placeholder = hint;
    field->textComponent = typed;
    field->onSubmit.AddListener([](const std::string& name) {
        std::printf("engine-demo: name submitted: %s\n", name.c_str());
        std::fflush(stdout);
    });
}

// Escape is the phone's back key: the demo answers it with a line on the console.
class BackKeyEcho : public Component {
  public:
    void Update() override {
        if (!Input::GetKeyDown(Key::Escape)) return;
        std::printf("engine-demo: back key\n");
        std::fflush(stdout);
    }
};

void ScrollList(GameObject* root) {
    UiKit::BorderedPanel(root, "ScrollPanel", {290, 270}, {480, 400}, PANEL);
    GameObject* view = UiKit::Node(root, "ScrollView", {290, 270}, {440, 360});
    Image* hit = view->AddComponent<Image>();
    hit->color = Theme::BLACK.WithAlpha(0.01f); // catches the drag over the gaps between rows
    view->AddComponent<RectMask>();
    // The pivot {0.5, 1} puts the content's origin on its top edge, and y 180 is half the view's
    // height of 360, so the list starts flush with the top of the view. Its height is 12 rows * 90
    // = 1080, three times what the view shows; a change to the row count or pitch has to be made
    // here and in the loop.
    GameObject* content = UiKit::Node(view, "Content", {0, 180}, {440, 12 * 90}, {0.5f, 1});
    for (int i = 0; i < 12; ++i) {
        // Rows are 80 high on a pitch of 90, leaving gaps of 10. Row 0 is centred at -45 and row
        // 11 at -1035, so the last one ends at -1075, just inside the content. Object names count
        // from 0 but labels from 1: "Row0" reads "Row 1".
        Image* row = UiKit::Rect(content, "Row" + std::to_string(i), {0, -45.f - i * 90}, {440, 80},
                                 i % 2 ? Theme::FIELD : Theme::RUST, 8);
        UiKit::PlainLabel(row->gameObject(), "RowLabel", {0, 0}, {400, 80}, "Row " + std::to_string(i + 1),
                          40, FontFace::Body, Theme::BODY, TextAlign::MiddleLeft);
    }
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = view;
}

void Effects(GameObject* root) {
    struct Fx {
        const char* name;
        const char* keyword;
        const char* caption;
        float x;
    };
    // The x values are 160 apart for cards 150 wide, which leaves 10 units between neighbours.
    for (Fx fx : {Fx{"Fisheye", "FISHEYE_ON", "FISHEYE", 650}, Fx{"Ripple", "ROUNDWAVEUV_ON", "RIPPLE", 810},
                  Fx{"Flash", "HITEFFECT_ON", "HIT FLASH", 970}}) {
        Image* card = UiKit::Node(root, fx.name, {fx.x, 300}, {150, 210})->AddComponent<Image>();
        card->sprite = "demo/card";
        // The keyword is what sets the three cards apart; both amounts below are set on every
        // card, whichever effect it shows. The ripple's own strength is not set here but driven by
        // StartRipple.
        card->material().EnableKeyword(fx.keyword);
        card->material().SetFloat("_FishEyeUvAmount", 0.35f);
        card->material().SetFloat("_HitEffectBlend", 0.7f);
        card->raycastTarget = false;
        UiKit::PlainLabel(root, std::string(fx.name) + "Label", {fx.x, 160}, {160, 50}, fx.caption, 40,
                          FontFace::Display, Theme::MUTED, TextAlign::MiddleCenter);
    }
}
} // namespace

// The ripple rings for a few seconds, then settles so the demo can idle; the button restarts it.
void StartRipple(GameObject* root) {
    // Looks up the card that Effects names "Ripple", so it can run only after Effects has built
    // it.
    auto* ripple = root->FindDeep("Ripple")->GetComponent<Image>();
    Handle<Image> card(ripple);
    // Lowers the strength evenly from 1 to 0 over 4 seconds, so halfway through, at 2 seconds, it
    // is 0.5.
    Tween::Start("demo_ripple", 1.f, 0.f, 4, Ease::Linear, [card](float v) {
        if (Image* img = card.get()) img->material().SetFloat("_RoundWaveStrength", v);
    });
}

void BuildEngineDemo(Engine& engine) {
    (void)engine;
    // The demo's sprites: beside bin/ in the build tree, with the other art when installed.
    Assets::AddRoot(Assets::ExecutableDir() + "/../demo-assets");
    GameObject* root = GameObject::Create("EngineDemo");
    root->AddComponent<Canvas>();
    root->AddComponent<BackKeyEcho>();
    Header(root);
    Images(root);
    Bar(root, "HP", 1300, Theme::RED, 0.5f, Image::FillOrigin::Left, "5 / 10");
    Bar(root, "AV", 1200, Theme::AV, 0.75f, Image::FillOrigin::Right, "3 / 4");
    Paragraph(root);
    ButtonRow(root);
    NameField(root);
    ScrollList(root);
    Effects(root);
    StartRipple(root);
    Handle<GameObject> rootHandle(root);
    // A second listener on the button that ButtonRow made: one press both counts the click and
    // starts the ripple again. It must come after ButtonRow, since the button is found by its
    // name.
    root->FindDeep("Button")->GetComponent<Button>()->onClick.AddListener([rootHandle] {
        if (GameObject* r = rootHandle.get()) StartRipple(r);
    });
}

// Constructing this static object enters the scene in the registry during static initialisation,
// so it can be chosen by name with no direct call to BuildEngineDemo.
static game::SceneRegistrar registrar("engine-demo", "one of every widget kind", &BuildEngineDemo);

} // namespace talom::app
