/*
 * Draws the game's own adverts as scene objects on one overlay. The service owns a State that its
 * adverts hold weakly, so an advert that outlives the service finds nothing on its next load or
 * show. A load takes the next creative in turn and a random delay: a banner builds its strip
 * hidden and an overlay timer reveals it, while the full-screen kinds just compare the clock with
 * a ready time. Their show needs a finished, unspent load and no page already up, then passes
 * control to HouseAdPage.
 */
#include "engine/ads/HouseAdService.h"

#include "engine/ads/HouseAdOverlay.h"
#include "engine/ads/HouseAdPage.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#include <algorithm>
#include <random>

namespace talom::engine {

struct HouseAdService::State {
    HouseAdContent content;
    std::mt19937 rng;
    std::size_t nextCreative = 0;
    Handle<GameObject> overlay;
    Handle<HouseAdPage> page;

    // The layer over the screens, made when first needed.
    GameObject* Overlay() {
        if (overlay && !overlay->IsDestroying()) return overlay.get();
        if (!Engine::Current()) return nullptr;
        GameObject* o = GameObject::Create("HouseAds", Engine::Current()->root());
        o->transform().pivot = {0, 0};
        o->transform().sizeDelta = Theme::CANVAS;
        auto* canvas = o->AddComponent<Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = content.sortingOrder;
        o->AddComponent<HouseAdOverlay>();
        overlay = Handle<GameObject>(o);
        return o;
    }
    // How long the next advert takes to come in.
    float LoadDelay() {
        float lo = std::max(0.f, content.minLoadSeconds);
        // Raising hi to at least lo keeps the range valid for the distribution: a minimum of 2 and
        // a maximum of 1 give 2 to 2, and a negative minimum counts as 0.
        float hi = std::max(lo, content.maxLoadSeconds);
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    }
    // The next page in turn, or none when there are no pages.
    const HouseCreative* NextCreative() {
        if (content.creatives.empty()) return nullptr;
        // The counter only grows and the remainder wraps it: with 3 creatives and a start of 2 the
        // turns are 2, 0, 1. The pointer leads into content, so the list must not change while
        // adverts hold it.
        const HouseCreative* c = &content.creatives[nextCreative % content.creatives.size()];
        ++nextCreative;
        return c;
    }
    bool PageUp() const { return page && !page->gameObject()->IsDestroying(); }
};

namespace {

using State = HouseAdService::State;

// The banner: a strip across the top band, the advert's badge, icon and line on its left;
// its right end stays empty for the screen's own corner button.
class HouseBanner : public BannerView {
  public:
    // The width of the top-right corner the strip leaves free.
    static constexpr float CORNER = 200;
    explicit HouseBanner(std::weak_ptr<State> s) : state(std::move(s)) {}
    // The strip hangs in the scene, not on this object, so it has to be taken down here or it
    // would stay behind.
    ~HouseBanner() override { Remove(); }

    void LoadAd(const AdRequest&) override {
        auto s = state.lock();
        if (!s || destroyed) return;
        GameObject* overlay = s->Overlay();
        const HouseCreative* creative = s->NextCreative();
        if (!overlay || !creative) return;
        // Comes after the checks, so a load that cannot go ahead leaves the present strip alone;
        // it also clears loaded, which keeps the new strip hidden until its delay is over.
        Remove();
        strip = Handle<GameObject>(Build(overlay, s->content, *creative));
        Apply();
        std::weak_ptr<bool> alive = life;
        Handle<GameObject> built = strip;
        overlay->GetComponent<HouseAdOverlay>()->After(s->LoadDelay(), [this, alive, built] {
            // The timer can outlive the banner, so the life token is tested before any member is
            // touched. The strip comparison drops the timer of an earlier load, which would
            // otherwise reveal a newer strip too soon.
            if (alive.expired() || strip.get() != built.get()) return;
            loaded = true;
            Apply();
        });
    }
    void Show() override {
        hidden = false;
        Apply();
    }
    void Hide() override {
        hidden = true;
        Apply();
    }
    void Destroy() override {
        destroyed = true;
        Remove();
    }

  private:
    static GameObject* Build(GameObject* overlay, const HouseAdContent& content,
                             const HouseCreative& creative) {
        const HouseAdStyle& look = content.style;
        float h = content.bannerHeight;
        // The strip ends short of the right edge: the corner stays the screen's own.
        const float width = Theme::CANVAS.x - CORNER;
        GameObject* o = GameObject::Create("HouseBanner", overlay);
        o->transform().localPosition = {width / 2, Theme::CANVAS.y - h / 2, 0};
        o->transform().sizeDelta = {width, h};
        auto* back = o->AddComponent<Image>();
        back->color = look.strip;
        back->raycastTarget = false;
        auto add = [o](const std::string& name, Vec2 pos, Vec2 size) {
            GameObject* c = GameObject::Create(name, o);
            c->transform().localPosition = {pos.x, pos.y, 0};
            c->transform().sizeDelta = size;
            return c;
        };
        // Offsets run from the strip's centre: at a height of 120 the edge sits at -57 and fills
        // -60 to -54, the bottom 6 units.
        auto* edge = add("Edge", {0, -h / 2 + 3}, {width, 6})->AddComponent<Image>();
        edge->color = creative.accent.WithAlpha(0.8f);
        auto* badge = add("Badge", {-378, 0}, {84, 60})->AddComponent<Image>();
        badge->sprite = look.plate;
        auto* tag = add("AdTag", {-378, 0}, {84, 60})->AddComponent<Text>();
        tag->text = "AD";
        tag->font = FontFace::Display;
        tag->fontSize = 40;
        tag->color = look.muted;
        auto* icon = add("Icon", {-270, 0}, {104, 104})->AddComponent<Image>();
        icon->sprite = creative.icon;
        icon->preserveAspect = true;
        auto* kicker = add("Kicker", {115, 38}, {610, 44})->AddComponent<Text>();
        kicker->text = creative.kicker;
        kicker->font = FontFace::Display;
        kicker->fontSize = 36;
        kicker->color = creative.accent;
        kicker->alignment = TextAlign::MiddleLeft;
        auto* line = add("Line", {115, -18}, {610, 80})->AddComponent<Text>();
        line->text = creative.banner;
        line->fontSize = 36;
        line->color = look.body;
        line->alignment = TextAlign::MiddleLeft;
        line->bestFit = true;
        line->minFontSize = 26;
        o->SetActive(false);
        return o;
    }
    // The one place that decides visibility from the three flags, so a Show made before the load
    // completes merely waits for the timer.
    void Apply() {
        if (strip && !strip->IsDestroying()) strip->SetActive(loaded && !hidden && !destroyed);
    }
    void Remove() {
        // Switching it off first hides it at once, whenever the destruction itself takes effect.
        // With no engine running only the handle is dropped.
        if (strip && !strip->IsDestroying() && Engine::Current()) {
            strip->SetActive(false);
            GameObject::Destroy(strip.get());
        }
        strip = Handle<GameObject>();
        loaded = false;
    }

    std::weak_ptr<State> state;
    std::shared_ptr<bool> life = std::make_shared<bool>(true);
    Handle<GameObject> strip;
    bool loaded = false;
    bool hidden = false;
    bool destroyed = false;
};

// What the two full-screen kinds share: a load that completes a while after it starts, and a
// page put up on show.
class HousePageLoad {
  protected:
    explicit HousePageLoad(std::weak_ptr<State> s) : state(std::move(s)) {}

    // No timer runs here; the load is just a time stamp. A delay of 1.5 taken at 10 makes Ready
    // true from 11.5 on. A repeated load replaces the earlier one, and with no creatives the null
    // pointer keeps Ready false.
    void StartLoad() {
        auto s = state.lock();
        if (!s) return;
        creative = s->NextCreative();
        readyAt = Time::timeAsDouble + s->LoadDelay();
        used = false;
    }
    bool Ready() const { return creative && !used && Time::timeAsDouble >= readyAt; }

    std::weak_ptr<State> state;
    // Points into the State's content, so it may be followed only while the state is locked.
    const HouseCreative* creative = nullptr;
    double readyAt = 0;
    bool used = false;
};

class HouseInterstitial : public InterstitialAd, HousePageLoad {
  public:
    explicit HouseInterstitial(std::weak_ptr<State> s) : HousePageLoad(std::move(s)) {}
    void LoadAd(const AdRequest&) override { StartLoad(); }
    bool IsLoaded() const override { return Ready(); }
    void Show() override {
        auto s = state.lock();
        if (!s || !Ready() || s->PageUp()) return;
        GameObject* overlay = s->Overlay();
        if (!overlay) return;
        // One load pays for one show; another LoadAd is needed before Ready is true again.
        used = true;
        s->page = Handle<HouseAdPage>(HouseAdPage::Show(overlay, s->content, *creative, false, {}, {}));
    }
};

// Must be owned by a shared_ptr, as CreateRewarded arranges, because Show calls shared_from_this.
class HouseRewarded : public RewardedAd, HousePageLoad, public std::enable_shared_from_this<HouseRewarded> {
  public:
    explicit HouseRewarded(std::weak_ptr<State> s) : HousePageLoad(std::move(s)) {}
    void LoadAd(const AdRequest&) override {
        StartLoad();
        // Raised inside the LoadAd call itself, so the handler has to be set before loading.
        if (!creative && OnAdFailedToLoad) OnAdFailedToLoad("the house has no adverts to show");
    }
    bool IsLoaded() const override { return Ready(); }
    void Show() override {
        auto s = state.lock();
        GameObject* overlay = s ? s->Overlay() : nullptr;
        // The order matters: the first test guards the use of s in the later ones, and an empty
        // text means the show can go ahead.
        std::string why = !s || !overlay ? "the advert service is gone"
                          : !Ready()     ? "the advert has not loaded"
                          : s->PageUp()  ? "another advert is on screen"
                                         : "";
        if (!why.empty()) {
            if (OnAdFailedToShow) OnAdFailedToShow(why);
            return;
        }
        used = true;
        // The page keeps this advert alive until it is closed, so its events always have a sender.
        std::shared_ptr<HouseRewarded> self = shared_from_this();
        s->page = Handle<HouseAdPage>(HouseAdPage::Show(
            overlay, s->content, *creative, true,
            [self] {
                if (self->OnUserEarnedReward) self->OnUserEarnedReward();
            },
            [self] {
                if (self->OnAdClosed) self->OnAdClosed();
            }));
    }
};

} // namespace

HouseAdService::HouseAdService(HouseAdContent content, unsigned seed) : state(std::make_shared<State>()) {
    state->content = std::move(content);
    state->rng.seed(seed != 0 ? seed : std::random_device{}());
    // An empty list must be skipped, since size() - 1 would wrap round to a huge number; 4
    // creatives give a start from 0 to 3.
    if (!state->content.creatives.empty())
        state->nextCreative =
            std::uniform_int_distribution<std::size_t>(0, state->content.creatives.size() - 1)(state->rng);
}

// Lets go of the state, which ends the adverts' weak holds; a strip or page already up is not
// taken down here.
HouseAdService::~HouseAdService() = default;

void HouseAdService::Initialise(const AdConfiguration&, std::function<void()> onDone) {
    if (onDone) onDone();
}

// The unit, size and position asked for are ignored: the strip's place and size come from Build.
std::shared_ptr<BannerView> HouseAdService::CreateBanner(const std::string&, AdSize, AdPosition) {
    return std::make_shared<HouseBanner>(state);
}

std::shared_ptr<InterstitialAd> HouseAdService::CreateInterstitial(const std::string&) {
    return std::make_shared<HouseInterstitial>(state);
}

std::shared_ptr<RewardedAd> HouseAdService::CreateRewarded(const std::string&) {
    return std::make_shared<HouseRewarded>(state);
}

bool HouseAdService::PageShowing() const {
    return state->PageUp();
}

} // namespace talom::engine
