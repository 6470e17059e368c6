#pragma once
// An AdManager over the test advert service in a scene of its own, with nothing else: the
// test raises every event of the service.
#include "engine/ads/TestAdService.h"
#include "game/ads/AdManager.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <memory>

namespace talom::game::test {

// The three outcomes a caller of the rewarded advert hears about, counted.
struct RewardOutcomes {
    int earned = 0;
    int closed = 0;
    int failed = 0;
    std::function<void()> Earned() {
        return [this] { ++earned; };
    }
    std::function<void()> Closed() {
        return [this] { ++closed; };
    }
    std::function<void()> Failed() {
        return [this] { ++failed; };
    }
    void Show(AdManager& ads) { ads.ShowRewardAd(Earned(), Closed(), Failed()); }
};

// Puts an AdManager over `service` into the running scene.
inline AdManager* MakeAdManager(const std::shared_ptr<engine::TestAdService>& service) {
    auto* ads = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    ads->service = service;
    return ads;
}

class AdsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        driver = std::make_unique<talom::test::Driver>();
        ads = MakeAdManager(service);
        driver->Step();
    }
    void TearDown() override { driver.reset(); }

    std::unique_ptr<talom::test::Driver> driver;
    std::shared_ptr<engine::TestAdService> service = std::make_shared<engine::TestAdService>();
    AdManager* ads = nullptr;
};

} // namespace talom::game::test
