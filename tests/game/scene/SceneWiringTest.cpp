// The scene's wiring finds objects by name and stops the build with the missing name in the
// message: nothing skipped in silence, nothing missing used. References between screens wait
// for the one phase at the end, and run there in the order they were queued.
#include "game/scene/SceneWiring.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talom::game::test {

using engine::GameObject;

class SceneWiringTest : public ::testing::Test {
  protected:
    talom::test::Driver driver;
    GameObject* screen = nullptr;
    GameObject* bar = nullptr;

    void SetUp() override {
        screen = GameObject::Create("CanvasInGame", driver.root());
        bar = GameObject::Create("MenuBar", screen);
        GameObject::Create("ExitSign", bar)->AddComponent<engine::Image>();
    }

    // The message of the Missing a lookup throws ("" when it throws nothing).
    template <class F> static std::string MissingMessage(F&& lookup) {
        try {
            lookup();
        } catch (const SceneWiring::Missing& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SceneWiringTest, AMissingNameStopsTheBuildWithThatName) {
    EXPECT_EQ(&SceneWiring::Child(bar, "ExitSign"), bar->Find("ExitSign"));
    EXPECT_EQ(&SceneWiring::Deep(screen, "ExitSign"), bar->Find("ExitSign"));
    EXPECT_NE(SceneWiring::Get<engine::Image>(screen, "ExitSign").gameObject(), nullptr);

    struct Case {
        const char* what;
        std::function<void()> lookup;
        std::vector<std::string> named;
    };
    const std::vector<Case> cases = {
        {"a child that is not there",
         [&] { SceneWiring::Child(screen, "ExitSign"); },
         {"ExitSign", "CanvasInGame"}},
        {"nothing anywhere under",
         [&] { SceneWiring::Deep(screen, "Backpack"); },
         {"Backpack", "CanvasInGame"}},
        {"under a parent that is missing", [&] { SceneWiring::Child(nullptr, "Board"); }, {"Board"}},
        {"the object without the component",
         [&] { SceneWiring::Get<engine::Text>(screen, "ExitSign"); },
         {"ExitSign"}},
        {"a missing object's component",
         [&] { SceneWiring::Get<engine::Image>(screen, "Background"); },
         {"Background"}},
    };
    for (const Case& c : cases) {
        const std::string message = MissingMessage(c.lookup);
        ASSERT_FALSE(message.empty()) << c.what << ": nothing was thrown";
        for (const std::string& name : c.named)
            EXPECT_NE(message.find("\"" + name + "\""), std::string::npos) << c.what << ": " << message;
    }
}

TEST_F(SceneWiringTest, ReferencesBetweenScreensAreSetInOnePhaseInTheirOrder) {
    SceneWiring wiring;
    std::vector<std::string> done;
    GameObject* exit = nullptr;
    wiring.Later([&] {
        exit = &SceneWiring::Child(bar, "ExitSign");
        done.push_back("exit");
    });
    // A screen built after the step was queued is there when the phase runs.
    wiring.Later([&] {
        SceneWiring::Deep(driver.root(), "Backpack");
        done.push_back("backpack");
    });
    EXPECT_TRUE(done.empty()) << "a queued reference is set only in the phase";
    GameObject::Create("Backpack", bar);
    wiring.Resolve();
    EXPECT_EQ(done, (std::vector<std::string>{"exit", "backpack"}));
    EXPECT_EQ(exit, bar->Find("ExitSign"));

    // A step whose object never came stops the phase, with the name.
    SceneWiring broken;
    broken.Later([&] { SceneWiring::Deep(screen, "BackpackSlot0"); });
    const std::string message = MissingMessage([&] { broken.Resolve(); });
    EXPECT_NE(message.find("\"BackpackSlot0\""), std::string::npos) << message;
}

} // namespace talom::game::test
