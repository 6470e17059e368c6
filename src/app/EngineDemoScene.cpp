#include "app/EngineDemoScene.h"

#include "game/scene/SceneRegistry.h"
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

#include <cstdio>
#include <string>

namespace talom::app {

using namespace talom::engine;

namespace {
const Colour kBody = Colour::FromHex(0xE8E4DC);
const Colour kMuted = Colour::FromHex(0x9AA1A8);
const Colour kPanel = Colour::FromHex(0x1D2227, 0.92f);
const Colour kBorder = Colour::FromHex(0x3A434C);
const Colour kRed = Colour::FromHex(0xD94848);
const Colour kBlue = Colour::FromHex(0x19A8DB);
const Colour kYellow = Colour::FromHex(0xF2C94C);

GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = Vec3(pos);
    o->transform().sizeDelta = size;
    o->transform().pivot = pivot;
    return o;
}

Image* Rect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Colour colour, float radius = 0) {
    auto* img = Box(name, parent, pos, size)->AddComponent<Image>();
    img->color = colour;
    img->cornerRadius = radius;
    return img;
}

Text* Label(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& s, float fontSize,
            FontFace face = FontFace::Body, TextAlign align = TextAlign::MiddleCenter, Colour colour = kBody) {
    auto* t = Box(name, parent, pos, size)->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->font = face;
    t->alignment = align;
    t->color = colour;
    return t;
}

// A panel with the palette's border: the border slab with the panel inset by 4.
GameObject* Panel(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    Image* border = Rect(name, parent, pos, size, kBorder, 24);
    Rect(name + "Inner", border->gameObject(), {0, 0}, size - Vec2{8, 8}, kPanel, 20);
    return border->gameObject();
}

void Header(GameObject* root) {
    Text* title = Label("Title", root, {540, 1800}, {1000, 140}, "ENGINE DEMO", 140, FontFace::Display);
    auto* outline = title->gameObject()->AddComponent<Outline>();
    outline->effectColor = Colour(0, 0, 0, 0.8f);
    outline->effectDistance = {4, -4};
    Label("Subtitle", root, {540, 1690}, {1000, 60},
          "Every widget of the <color=#19A8DB>engine</color>, drawn by <color=#F2C94C>SDL2</color>", 40);
}

void Images(GameObject* root) {
    Rect("RedBox", root, {150, 1500}, {160, 160}, kRed);
    Panel("RoundPanel", root, {370, 1500}, {160, 160});
    Image* star = Box("Star", root, {590, 1500}, {150, 150})->AddComponent<Image>();
    star->sprite = "demo/star";
    star->color = kYellow;
    star->transform().localRotation = 30;
    Image* big = Box("StarScaled", root, {830, 1500}, {120, 120})->AddComponent<Image>();
    big->sprite = "demo/star";
    big->color = kBlue;
    big->transform().localScale = {1.4f, 1.4f, 1};
    Image* wide = Box("WideCard", root, {1000, 1500}, {120, 160})->AddComponent<Image>();
    wide->sprite = "demo/card";
    wide->preserveAspect = true;
}

void Bar(GameObject* root, const std::string& name, float y, Colour colour, float fill, Image::FillOrigin origin,
         const std::string& label) {
    Label(name + "Label", root, {110, y}, {120, 60}, name, 56, FontFace::Display, TextAlign::MiddleLeft, colour);
    Image* back = Rect(name + "Back", root, {600, y}, {800, 56}, Colour::FromHex(0x2A2F35));
    Image* f = Rect(name + "Fill", back->gameObject(), {0, 0}, {800, 56}, colour);
    f->fillAmount = fill;
    f->fillOrigin = origin;
    Label(name + "Value", back->gameObject(), {0, 0}, {800, 56}, label, 44, FontFace::Display);
}

void Paragraph(GameObject* root) {
    GameObject* panel = Panel("TextPanel", root, {540, 1010}, {960, 260});
    Text* p = Label("Paragraph", panel, {0, 20}, {900, 200},
                    "The clown deals <color=red>5</color> damage and calls in a zombie after every action. "
                    "Sell the crowbar for <color=#FFCC9D>$3</color> at the trader.",
                    44, FontFace::Body, TextAlign::UpperLeft);
    p->wordWrap = true;
    Label("Small", panel, {0, -100}, {900, 40}, "small print, right aligned", 36, FontFace::BodyBold,
          TextAlign::MiddleRight, kMuted);
}

void ButtonRow(GameObject* root) {
    Image* slab = Rect("Button", root, {300, 760}, {420, 130}, kBorder, 12);
    auto* button = slab->gameObject()->AddComponent<Button>();
    auto* click = slab->gameObject()->AddComponent<AudioSource>();
    click->clip = {"sfx/ui_button"};
    Label("ButtonLabel", slab->gameObject(), {0, 0}, {420, 130}, "PRESS ME", 64, FontFace::Display);
    Text* clicks = Label("Clicks", root, {780, 760}, {480, 80}, "Clicks: 0", 48, FontFace::Body,
                         TextAlign::MiddleLeft);
    Handle<Text> clicksHandle(clicks);
    auto count = std::make_shared<int>(0);
    Handle<AudioSource> clickSound(click);
    button->onClick.AddListener([clicksHandle, count, clickSound] {
        ++*count;
        if (AudioSource* sound = clickSound.get()) sound->Play();
        std::printf("engine-demo: button clicked %d\n", *count);
        std::fflush(stdout);
        if (Text* t = clicksHandle.get()) t->text = "Clicks: <color=#4CC16B>" + std::to_string(*count) + "</color>";
    });
}

void NameField(GameObject* root) {
    Image* back = Rect("NameField", root, {540, 600}, {700, 110}, Colour::FromHex(0x1D2227), 12);
    auto* field = back->gameObject()->AddComponent<InputField>();
    field->characterLimit = 16;
    Text* hint = Label("Placeholder", back->gameObject(), {0, 0}, {640, 90}, "Type your name", 44, FontFace::Body,
                       TextAlign::MiddleLeft, kMuted);
    Text* typed = Label("Typed", back->gameObject(), {0, 0}, {640, 90}, "", 44, FontFace::Body,
                        TextAlign::MiddleLeft);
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
    Panel("ScrollPanel", root, {290, 270}, {480, 400});
    GameObject* view = Box("ScrollView", root, {290, 270}, {440, 360});
    Image* hit = view->AddComponent<Image>();
    hit->color = Colour(0, 0, 0, 0.01f); // catches the drag over the gaps between rows
    view->AddComponent<RectMask>();
    GameObject* content = Box("Content", view, {0, 180}, {440, 12 * 90}, {0.5f, 1});
    for (int i = 0; i < 12; ++i) {
        Image* row = Rect("Row" + std::to_string(i), content, {0, -45.f - i * 90}, {440, 80},
                          i % 2 ? Colour::FromHex(0x2A2F35) : Colour::FromHex(0x33261B), 8);
        Label("RowLabel", row->gameObject(), {0, 0}, {400, 80}, "Row " + std::to_string(i + 1), 40,
              FontFace::Body, TextAlign::MiddleLeft);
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
    for (Fx fx : {Fx{"Fisheye", "FISHEYE_ON", "FISHEYE", 650}, Fx{"Ripple", "ROUNDWAVEUV_ON", "RIPPLE", 810},
                   Fx{"Flash", "HITEFFECT_ON", "HIT FLASH", 970}}) {
        Image* card = Box(fx.name, root, {fx.x, 300}, {150, 210})->AddComponent<Image>();
        card->sprite = "demo/card";
        card->material().EnableKeyword(fx.keyword);
        card->material().SetFloat("_FishEyeUvAmount", 0.35f);
        card->material().SetFloat("_HitEffectBlend", 0.7f);
        card->raycastTarget = false;
        Label(std::string(fx.name) + "Label", root, {fx.x, 160}, {160, 50}, fx.caption, 40, FontFace::Display,
              TextAlign::MiddleCenter, kMuted);
    }
}
} // namespace

// The ripple rings for a few seconds, then settles so the demo can idle; the button restarts it.
void StartRipple(GameObject* root) {
    auto* ripple = root->FindDeep("Ripple")->GetComponent<Image>();
    Handle<Image> card(ripple);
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
    Bar(root, "HP", 1300, kRed, 0.5f, Image::FillOrigin::Left, "5 / 10");
    Bar(root, "AV", 1200, kBlue, 0.75f, Image::FillOrigin::Right, "3 / 4");
    Paragraph(root);
    ButtonRow(root);
    NameField(root);
    ScrollList(root);
    Effects(root);
    StartRipple(root);
    Handle<GameObject> rootHandle(root);
    root->FindDeep("Button")->GetComponent<Button>()->onClick.AddListener([rootHandle] {
        if (GameObject* r = rootHandle.get()) StartRipple(r);
    });
}

static game::SceneRegistrar registrar("engine-demo", "one of every widget kind", &BuildEngineDemo);

} // namespace talom::app
