#include "game/narrative/CanvasDialogue.h"

#include "engine/core/Time.h"
#include "game/presentation/AudioManager.h"

#include <algorithm>
#include <cmath>

namespace talom::game {

using namespace engine;

void CanvasDialogue::SetDialogue(const DialoguePtr& source, std::function<void()> onPreDialogue,
                                 std::function<void()> onPostDialogue) {
    if (!source) return;
    data = source->Clone();
    OnPreDialogue = std::move(onPreDialogue);
    OnPostDialogue = std::move(onPostDialogue);
    // CheckImage erases the pictures it shows from this separate list, which leaves those in the
    // copy whole.
    dialogueImages = data->dialogueImages;
    gameObject()->SetActive(true);
}

void CanvasDialogue::OnEnable() {
    idx = 0;
    // The action may put another dialogue on the panel; it is that one we read from.
    if (OnPreDialogue) {
        // Called through a copy: an action that calls SetDialogue replaces OnPreDialogue while it
        // is still running.
        auto pre = OnPreDialogue;
        pre();
    }
    StartLine(0);
    // The picture is settled before the box, because SetBand lays out differently when a picture
    // is active.
    CheckImage();
    PlaceBox();
}

void CanvasDialogue::OnDisable() {
    subjects.clear();
}

void CanvasDialogue::SetSubjects(std::vector<GameObject*> objects) {
    subjects.clear();
    for (GameObject* o : objects)
        if (o) subjects.emplace_back(o);
}

std::pair<Vec2, Vec2> CanvasDialogue::CanvasRect(const GameObject* object) {
    const RectTransform& r = object->transform();
    const Affine m = r.LocalToWorld();
    const Vec2 a = r.RectMin(), b = r.RectMax();
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    // Once the object is turned, any corner can be the outermost, so all four are measured: 100 by
    // 40 turned a quarter gives bounds 40 wide and 100 high.
    for (Vec2 corner : {a, b, Vec2{a.x, b.y}, Vec2{b.x, a.y}}) {
        const Vec2 p = m.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}

std::pair<Vec2, Vec2> CanvasDialogue::BoxRect() const {
    if (!window) return {{0, 0}, {0, 0}};
    return CanvasRect(window);
}

void CanvasDialogue::SetBand(const Band& band) {
    // Read once, before the first move; a later reading could take the in-box place for the usual
    // one.
    if (!laidOut) {
        // The places the picture and the line were built at: the usual layout.
        laidOut = true;
        if (image) {
            imageHome = image->transform().localPosition;
            imageHomeSize = image->transform().sizeDelta;
        }
        if (dialogue) {
            lineHome = dialogue->transform().localPosition;
            lineHomeWidth = dialogue->transform().sizeDelta.x;
        }
    }
    // The back sits a little inside the frame.
    const float backInset =
        window && windowBack ? window->transform().sizeDelta.y - windowBack->transform().sizeDelta.y : 0;
    if (window) {
        window->transform().localPosition.y = band.centreY;
        window->transform().sizeDelta.y = band.height;
    }
    if (windowBack) {
        windowBack->transform().localPosition.y = band.centreY;
        // The inset was measured before the window's height changed, so it survives each move: a
        // frame of 300 with a back of 280 gives 20, and a band of 400 makes the back 380.
        windowBack->transform().sizeDelta.y = band.height - backInset;
    }
    if (proceed) proceed->transform().localPosition.y = -band.height / 2 + 55;
    // A line that talks about something on the board carries its picture inside the box, at
    // its left: above it, the picture would cover what the line is about.
    const bool pictureInBox = !subjects.empty() && image && image->gameObject()->activeSelf() && window;
    if (image) {
        RectTransform& r = image->transform();
        if (pictureInBox) {
            // The picture shrinks with a low band: height 240 gives a side of 160, while 280 and
            // more give the full 200.
            const float side = std::min(PICTURE_IN_BOX, band.height - 80);
            const Vec3 box = window->transform().localPosition;
            r.localPosition = {box.x - window->transform().sizeDelta.x / 2 + 40 + side / 2, box.y + 15, 0};
            r.sizeDelta = {side, side};
        } else {
            r.localPosition = imageHome;
            r.sizeDelta = imageHomeSize;
        }
    }
    if (dialogue) {
        RectTransform& r = dialogue->transform();
        // With a picture the shift is 200 / 2 + 20 = 120. The line moves right by 120 and loses
        // 240 of its width, so a centred line keeps its right edge and frees the left for the
        // picture.
        const float shift = pictureInBox ? PICTURE_IN_BOX / 2 + 20 : 0;
        r.localPosition = {lineHome.x + shift, lineHome.y, lineHome.z};
        r.sizeDelta = {lineHomeWidth - 2 * shift, std::max(60.f, band.height - 120)};
    }
}

std::vector<std::pair<Vec2, Vec2>> CanvasDialogue::SubjectRects() const {
    std::vector<std::pair<Vec2, Vec2>> rects;
    for (const Handle<GameObject>& s : subjects)
        if (s && !s->IsDestroying() && s->activeInHierarchy()) rects.push_back(CanvasRect(s.get()));
    return rects;
}

namespace {
// Sums the overlap areas; a box of 100 by 50 at the origin and a subject from (80, 40) to (120,
// 60) share 20 * 10 = 200. Each side is held at zero, or two negative sides would multiply to a
// false overlap.
float Cover(const std::pair<Vec2, Vec2>& box, const std::vector<std::pair<Vec2, Vec2>>& rects) {
    const auto& [lo, hi] = box;
    float cover = 0;
    for (const auto& [a, b] : rects)
        cover += std::max(0.f, std::min(hi.x, b.x) - std::max(lo.x, a.x)) *
                 std::max(0.f, std::min(hi.y, b.y) - std::max(lo.y, a.y));
    return cover;
}
} // namespace

// Each band is really applied and then measured, since BoxRect reads the window's transform. The
// last band tried need not be the best, hence the final SetBand.
void CanvasDialogue::PlaceBox() {
    lastSubjectRects = SubjectRects();
    if (!window || bands.empty()) return;
    const Band* best = &bands.front();
    float bestCover = -1;
    for (const Band& band : bands) {
        SetBand(band);
        const float cover = Cover(BoxRect(), lastSubjectRects);
        // Strictly less, so on a tie the earlier band stays; -1 marks that nothing has been
        // measured yet.
        if (bestCover < 0 || cover < bestCover) {
            best = &band;
            bestCover = cover;
        }
        if (cover == 0) break;
    }
    SetBand(*best);
}

void CanvasDialogue::KeepClear() {
    if (subjects.empty()) return;
    std::vector<std::pair<Vec2, Vec2>> now = SubjectRects();
    // A different count means a subject came or went; it counts as movement and also keeps the
    // loop from indexing past the older list.
    bool still = now.size() == lastSubjectRects.size();
    for (std::size_t i = 0; still && i < now.size(); ++i)
        still = std::fabs(now[i].first.x - lastSubjectRects[i].first.x) < 0.5f &&
                std::fabs(now[i].first.y - lastSubjectRects[i].first.y) < 0.5f &&
                std::fabs(now[i].second.x - lastSubjectRects[i].second.x) < 0.5f &&
                std::fabs(now[i].second.y - lastSubjectRects[i].second.y) < 0.5f;
    // Stored on each call, so the next comparison is with the previous frame and not with the time
    // the box was placed.
    lastSubjectRects = now;
    if (still && Cover(BoxRect(), now) > 0) PlaceBox();
}

void CanvasDialogue::StartLine(int i) {
    written = 0;
    if (!dialogue) return;
    dialogue->text = Line(i);
    // Zero, not -1, is what makes IsWriting true and lets Update begin revealing.
    dialogue->visibleCharacters = 0;
}

void CanvasDialogue::FinishLine() {
    if (dialogue) dialogue->visibleCharacters = -1;
    // The half second before a tap goes on counts from now.
    timePassed = 0;
}

bool CanvasDialogue::IsWriting() const {
    return dialogue && dialogue->visibleCharacters >= 0;
}

void CanvasDialogue::Update() {
    KeepClear();
    if (IsWriting()) {
        // At 60 frames a second this adds about 0.92, so the sum must keep its fraction: 0.92
        // shows no character, 1.83 shows one.
        written += CHARACTERS_PER_SECOND * Time::deltaTime;
        if (static_cast<int>(written) >= dialogue->CharacterCount())
            FinishLine();
        else
            dialogue->visibleCharacters = static_cast<int>(written);
        return;
    }
    // Checked before this frame's time is added, so the marker appears one update after the sum
    // has passed the delay.
    if (timePassed > PROCEED_DELAY && !allowProceed) {
        allowProceed = true;
        if (proceed) proceed->SetActive(true);
    }
    timePassed += Time::deltaTime;
}

void CanvasDialogue::OnPointerClick(const PointerEventData&) {
    // A tap while the line is written shows it whole; the next tap goes on.
    if (IsWriting()) {
        FinishLine();
        return;
    }
    if (!allowProceed) return;
    allowProceed = false;
    ++idx;
    if (proceed) proceed->SetActive(false);
    timePassed = 0;
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    // Must follow the step of idx, which it compares with, and come before PlaceBox, which depends
    // on the picture.
    CheckImage();
    // With three lines the tap on the last one makes idx 3, which is above 2, and the panel
    // closes.
    if (idx > LineCount() - 1) {
        if (OnPostDialogue) {
            auto post = OnPostDialogue;
            post();
        }
        gameObject()->SetActive(false);
        return;
    }
    StartLine(idx);
    PlaceBox();
}

void CanvasDialogue::CheckImage() {
    if (!image) return;
    image->gameObject()->SetActive(false);
    for (auto it = dialogueImages.begin(); it != dialogueImages.end(); ++it) {
        if (it->index != idx) continue;
        image->sprite = it->sprite;
        image->gameObject()->SetActive(true);
        // Erasing invalidates the iterator, so the loop is left at once; of two pictures for the
        // same line only the first is shown here.
        dialogueImages.erase(it);
        return;
    }
}

std::string CanvasDialogue::Line(int i) const {
    if (!data || i < 0 || i >= LineCount()) return {};
    return data->dialogues[i];
}

int CanvasDialogue::LineCount() const {
    // Signed on purpose: with no lines, LineCount() - 1 must be -1, not a huge unsigned number.
    return data ? static_cast<int>(data->dialogues.size()) : 0;
}

} // namespace talom::game
