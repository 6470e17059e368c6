/*
 * Builds the settings and statistics panels and the round buttons that open them, on the title
 * screen and on the map. Each attach method builds its panels first, wraps them in handles, gives
 * those handles to the buttons, and then moves the buttons down the sibling order so that the
 * panels cover them. The build methods create the labels and buttons by hand-placed coordinates
 * and store in the panel component the texts and images it keeps. Later taps go from a button
 * through a handle, which is tested first, to a method of the panel.
 */
#include "game/scene/SceneBuilderComforts.h"

#include "engine/ui/Theme.h"
#include "engine/ui/UiKit.h"
#include "game/history/StatsPanel.h"
#include "game/settings/SettingsPanel.h"

namespace talom::game {

using namespace engine;

namespace {

// Where the round buttons stand: below the advert strip at the top of the title screen, and
// below the header at the top left of the map frame.
constexpr Vec2 TITLE_GEAR{110, 1700};
// 140 to the right of the gear. The discs are 120 wide, so a gap of 20 stays between them.
constexpr Vec2 TITLE_STATS{250, 1700};
constexpr Vec2 MAP_GEAR{110, 1580};

// A round button with an icon, as the leaderboard's.
Button* RoundButton(GameObject* screen, const std::string& name, Vec2 at, const std::string& icon,
                    std::function<void()> onClick) {
    // A corner radius of half the side turns each square into a circle. The inner disc is 108 wide
    // on a 120 disc, which leaves a border ring 6 wide all round. The button goes on the outer
    // disc, so the ring belongs to it as well.
    Image* disc = UiKit::Picture(screen, name, at, {120, 120}, "", Theme::BORDER, true);
    disc->cornerRadius = 60;
    Image* inner = UiKit::Picture(disc->gameObject(), "Inner", {0, 0}, {108, 108}, "", Theme::PANEL);
    inner->cornerRadius = 54;
    Image* glyph = UiKit::Picture(disc->gameObject(), "Icon", {0, 0}, {72, 72}, icon);
    glyph->preserveAspect = true;
    Button* b = disc->gameObject()->AddComponent<Button>();
    b->onClick.AddListener(std::move(onClick));
    return b;
}

// Moves `o` just after its sibling called `name` (so the screen's own panels still cover it).
void PlaceAfter(GameObject* o, const std::string& name) {
    // Without a parent, or without a sibling of that name, `o` stays where it is and nothing is
    // reported. A button just created would then remain last, after the panels, so renaming the
    // sibling changes what covers what.
    GameObject* parent = o->parent();
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->GetChild(i)->name == name && parent->GetChild(i) != o) {
            // The index i + 1 is right for an `o` that stands later in the list, as a newly built
            // button does. The loop must end here, because the move has changed the list it walks.
            o->SetSiblingIndex(i + 1);
            return;
        }
}

Text* CaptionOf(Button* b) {
    return b->gameObject()->GetComponentInChildren<Text>(true);
}

// A setting's name at the left of its row.
void RowName(GameObject* w, const std::string& name, float y, const std::string& text) {
    // Positions are centres, so the name spans x -420 to -30 and leaves the right half of the
    // window to the row's controls.
    UiKit::Label(w, name, {-225, y}, {390, 100}, text, 48, FontFace::Display, Theme::BODY,
                 TextAlign::MiddleLeft);
}

// A volume row: name, -, the value, +.
Text* VolumeRow(GameObject* w, const std::string& name, float y, const std::string& text,
                Handle<SettingsPanel> h, void (SettingsPanel::*step)(int)) {
    RowName(w, name + "Name", y, text);
    // The step is a pointer to a member function, which lets one row builder serve both music and
    // sound. Down passes the negative step and Up the positive one. The three controls span 35 to
    // 145, 150 to 320 and 325 to 435, so they sit 5 apart.
    UiKit::SlabButton(w, name + "Down", {90, y}, {110, 110}, "-", "ui/button", [h, step] {
        if (h) (h.get()->*step)(-SettingsPanel::VOLUME_STEP);
    });
    Text* value =
        UiKit::Label(w, name + "Value", {235, y}, {170, 100}, "100 %", 56, FontFace::Display, Theme::REWARD);
    UiKit::SlabButton(w, name + "Up", {380, y}, {110, 110}, "+", "ui/button", [h, step] {
        if (h) (h.get()->*step)(SettingsPanel::VOLUME_STEP);
    });
    return value;
}

// An on-off row: name and a switch that shows its state.
Text* SwitchRow(GameObject* w, const std::string& name, float y, const std::string& text,
                Handle<SettingsPanel> h, void (SettingsPanel::*toggle)()) {
    RowName(w, name + "Name", y, text);
    // At 400 wide around x 235 the switch spans 35 to 435, the same stretch as the controls of a
    // volume row, so both kinds of row line up.
    Button* b = UiKit::SlabButton(w, name, {235, y}, {400, 110}, "ON", "ui/button", [h, toggle] {
        if (h) (h.get()->*toggle)();
    });
    // The caption belongs to the slab button, so it is fetched from the button's children and
    // handed back for the panel to keep.
    return CaptionOf(b);
}

Button* CloseButton(GameObject* w, Vec2 at, std::function<void()> onClick) {
    // The slab gets an empty caption, and the cross is laid on it as a child picture.
    Button* b = UiKit::SlabButton(w, "Close", at, {110, 110}, "", "ui/button", std::move(onClick));
    UiKit::Picture(b->gameObject(), "Icon", {0, 0}, {64, 64}, "icons/close");
    return b;
}

} // namespace

SettingsPanel* SceneBuilderComforts::BuildSettingsPanel(GameObject* screen) {
    // The callback looks the component up when it runs and cannot capture it, since the
    // SettingsPanel is added to the root only after ModalPanel has returned.
    UiKit::Panel p = UiKit::ModalPanel(screen, "SettingsPanel", {960, 1380}, 960, [](GameObject* o) {
        if (auto* panel = o->GetComponent<SettingsPanel>()) panel->Disable();
    });
    auto* panel = p.root->AddComponent<SettingsPanel>();
    panel->anim = p.anim;
    // The button callbacks below hold this handle and not the raw pointer, so each can test it
    // before the call.
    Handle<SettingsPanel> h(panel);
    GameObject* w = p.window;
    UiKit::Picture(w, "Gear", {-330, 580}, {96, 96}, "icons/settings")->preserveAspect = true;
    UiKit::Label(w, "Title", {0, 580}, {520, 110}, "SETTINGS", 84, FontFace::Display, Theme::BODY);
    CloseButton(w, {390, 580}, [h] {
        if (h) h->Close();
    });
    // The rows from here to the shake switch are 140 apart (410, 270, 130, -10). With controls 110
    // high that leaves 30 between them.
    panel->musicValue = VolumeRow(w, "Music", 410, "MUSIC", h, &SettingsPanel::StepMusic);
    panel->soundValue = VolumeRow(w, "Sound", 270, "SOUNDS", h, &SettingsPanel::StepSound);
    panel->muteValue = SwitchRow(w, "Mute", 130, "MUTE ALL", h, &SettingsPanel::ToggleMute);
    panel->shakeValue = SwitchRow(w, "Shake", -10, "SCREEN SHAKE", h, &SettingsPanel::ToggleShake);
    UiKit::Label(w, "SpeedName", {0, -150}, {860, 90}, "ANIMATION SPEED", 48, FontFace::Display, Theme::BODY,
                 TextAlign::MiddleLeft);
    const char* speeds[] = {"1x", "1.5x", "2x"};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at -285, 0 and 285, and slabs 260 wide leave gaps of 25. The index is
        // captured by value, so the "1.5x" slab calls ChooseSpeed(1).
        Button* b =
            UiKit::SlabButton(w, std::string("Speed") + std::to_string(i), {-285.0f + 285.0f * i, -265},
                              {260, 110}, speeds[i], "ui/button", [h, i] {
                                  if (h) h->ChooseSpeed(i);
                              });
        // Stored under the same index that the slab passes to ChooseSpeed, so a change to the
        // order of the speeds must keep the two in step.
        panel->speedSlabs[static_cast<std::size_t>(i)] = b->gameObject()->GetComponent<Image>();
    }
    panel->fullscreenValue =
        SwitchRow(w, "Fullscreen", -410, "FULL SCREEN", h, &SettingsPanel::ToggleFullscreen);
    UiKit::Label(w, "Hint", {0, -560}, {860, 80}, "Changes take effect at once and are kept.", 36,
                 FontFace::Body, Theme::MUTED);
    return panel;
}

StatsPanel* SceneBuilderComforts::BuildStatsPanel(GameObject* screen) {
    // As in the settings panel, the component does not exist yet at this point, so the callback
    // finds it on the root when it runs.
    UiKit::Panel p = UiKit::ModalPanel(screen, "StatsPanel", {980, 1560}, 960, [](GameObject* o) {
        if (auto* panel = o->GetComponent<StatsPanel>()) panel->Disable();
    });
    auto* panel = p.root->AddComponent<StatsPanel>();
    panel->anim = p.anim;
    Handle<StatsPanel> h(panel);
    GameObject* w = p.window;
    UiKit::Picture(w, "Icon", {-340, 670}, {96, 96}, "icons/stats")->preserveAspect = true;
    UiKit::Label(w, "Title", {0, 670}, {520, 110}, "YOUR RUNS", 84, FontFace::Display, Theme::BODY);
    CloseButton(w, {400, 670}, [h] {
        if (h) h->Close();
    });
    UiKit::Label(w, "BestHead", {0, 555}, {880, 60}, "BEST RUN", 40, FontFace::Display, Theme::MUTED);
    panel->best = UiKit::Label(w, "Best", {0, 475}, {880, 110}, "", 96, FontFace::Display, Theme::REWARD);
    panel->bestDetail =
        UiKit::Label(w, "BestDetail", {0, 370}, {860, 110}, "", 38, FontFace::Body, Theme::BODY);
    // Each entry carries the address of one of the panel's label pointers, and the loop below
    // writes the label it creates through that address. A new total needs an entry here, a field
    // in the panel, and new spacing and loop bounds.
    struct Total {
        const char* name;
        const char* caption;
        Colour colour;
        Text** field;
    } totals[] = {
        {"TotalRuns", "RUNS", Theme::BODY, &panel->totalRuns},
        {"TotalDays", "DAYS", Theme::REWARD, &panel->totalDays},
        {"TotalZombies", "ZOMBIES", Theme::RED, &panel->totalZombies},
        {"TotalLocations", "CLEARED", Theme::SUCCESS, &panel->totalLocations},
    };
    UiKit::Label(w, "TotalsHead", {0, 270}, {880, 60}, "ALL RUNS", 40, FontFace::Display, Theme::MUTED);
    for (int i = 0; i < 4; ++i) {
        // Gives -345, -115, 115 and 345. The labels are 220 wide, so neighbours are 10 apart.
        float x = -345.0f + 230.0f * i;
        *totals[i].field = UiKit::Label(w, totals[i].name, {x, 195}, {220, 90}, "0", 72, FontFace::Display,
                                        totals[i].colour);
        UiKit::Label(w, std::string(totals[i].name) + "Caption", {x, 130}, {220, 50}, totals[i].caption, 36,
                     FontFace::Body, Theme::MUTED);
    }
    UiKit::Picture(w, "Rule", {0, 75}, {880, 4}, "", Theme::BORDER);
    UiKit::Label(w, "LastHead", {0, 30}, {880, 60}, "LAST TEN RUNS", 40, FontFace::Display, Theme::MUTED);
    // Columns: date, days, zombies, locations cleared, how it ended.
    const float xs[] = {-370, -225, -105, 15, 200};
    // Centre and width belong together by index: the date column, at -370 and 170 wide, covers
    // -455 to -285, and the last one covers 70 to 330. That leaves room for the watch button,
    // which begins at 350.
    const float ws[] = {170, 110, 130, 120, 260};
    // The heading and the run rows share this helper, so a change to a column moves both. It
    // captures the two arrays by reference and is used only while this function runs.
    auto cell = [&](GameObject* row, const char* name, int col, const std::string& text, float size,
                    FontFace face, Colour colour) {
        // The ending is a phrase of varying length, so it starts at the column's left edge, while
        // the short values are centred.
        TextAlign align = col == 4 ? TextAlign::MiddleLeft : TextAlign::MiddleCenter;
        return UiKit::Label(row, name, {xs[col], 0}, {ws[col], 56}, text, size, face, colour, align);
    };
    panel->heads = UiKit::Node(w, "Heads", {0, -30}, {900, 56});
    const char* heads[] = {"DATE", "DAYS", "KILLS", "CLEARED", "HOW IT ENDED"};
    for (int c = 0; c < 5; ++c)
        cell(panel->heads, heads[c], c, heads[c], 36, FontFace::Display, Theme::MUTED);
    for (int i = 0; i < 10; ++i) {
        StatsPanel::Row row;
        // Rows 56 high at a pitch of 58 leave 2 between them. The first is centred at -92 and the
        // tenth at -92 - 522 = -614, inside the window's lower edge at -780.
        row.root = UiKit::Node(w, "Run" + std::to_string(i), {0, -92.0f - 58.0f * i}, {900, 56});
        row.date = cell(row.root, "Date", 0, "", 36, FontFace::Body, Theme::MUTED);
        row.days = cell(row.root, "Days", 1, "", 44, FontFace::Display, Theme::REWARD);
        row.zombies = cell(row.root, "Zombies", 2, "", 44, FontFace::Display, Theme::RED);
        row.cleared = cell(row.root, "Cleared", 3, "", 44, FontFace::Display, Theme::SUCCESS);
        row.ending = cell(row.root, "Ending", 4, "", 36, FontFace::Body, Theme::BODY);
        // The button passes its row's position to WatchRow. It spans 350 to 474, a little past the
        // 900 wide row node but still inside the 980 wide window.
        row.watch = UiKit::SlabButton(row.root, "Watch", {412, 0}, {124, 54}, "", "ui/button", [h, i] {
            if (h) h->WatchRow(static_cast<std::size_t>(i));
        });
        UiKit::Label(row.watch->gameObject(), "Caption", {0, 0}, {124, 54}, "WATCH", 32, FontFace::Display,
                     Theme::BODY);
        row.watch->gameObject()->SetActive(false);
        // The row is copied in, so its pointers must be filled before this. Pushing in loop order
        // makes the index in `rows` equal to the `i` that the watch button captured.
        panel->rows.push_back(row);
    }
    // Centred at -300 and 200 high, this text lies across the same space as the middle run rows.
    panel->empty = UiKit::Label(w, "Empty", {0, -300}, {820, 200},
                                "No run has ended yet. When one does, it is written here.", 44,
                                FontFace::Body, Theme::MUTED);
    return panel;
}

// A null screen is ignored. The panels are built before the buttons, because the buttons'
// callbacks need handles to them.
void SceneBuilderComforts::AttachToTitle(GameObject* titleScreen) {
    if (!titleScreen) return;
    SettingsPanel* settings = BuildSettingsPanel(titleScreen);
    StatsPanel* stats = BuildStatsPanel(titleScreen);
    Handle<SettingsPanel> hs(settings);
    Handle<StatsPanel> hr(stats);
    Button* gear = RoundButton(titleScreen, "SettingsButton", TITLE_GEAR, "icons/settings", [hs] {
        if (hs) hs->Toggle();
    });
    Button* chart = RoundButton(titleScreen, "StatsButton", TITLE_STATS, "icons/stats", [hr] {
        if (hr) hr->Toggle();
    });
    // Under the screen's panels (name entry, release notes, these two), so an open one covers them.
    PlaceAfter(chart->gameObject(), "Version");
    // Both buttons go directly after "Version", so the one placed last ends up first: the order
    // becomes Version, gear, chart, and then whatever followed.
    PlaceAfter(gear->gameObject(), "Version");
}

void SceneBuilderComforts::AttachToMap(GameObject* mapScreen) {
    if (!mapScreen) return;
    // The map gets a settings panel of its own, separate from the one on the title screen.
    SettingsPanel* settings = BuildSettingsPanel(mapScreen);
    Handle<SettingsPanel> hs(settings);
    Button* gear = RoundButton(mapScreen, "SettingsButton", MAP_GEAR, "icons/settings", [hs] {
        if (hs) hs->Toggle();
    });
    // Under the map's own panels (loadout, raid, pin information), over its header.
    PlaceAfter(gear->gameObject(), "Header");
}

} // namespace talom::game
