/*
 * Checks that log messages reach both a replaceable sink and stderr, and that device model names
 * are cleaned into short, valid UTF-8. The sink, the stderr switch and the product name path are
 * shared state outside the tests, so a test that changes one puts it back before it ends.
 */
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

using talom::engine::Log;

TEST(Log, EveryLevelReachesTheSinkAndStderr) {
    std::vector<std::pair<std::string, std::string>> lines;
    Log::sink = [&](const std::string& level, const std::string& message) {
        lines.emplace_back(level, message);
    };
    testing::internal::CaptureStderr();
    Log::Info("explosive used");
    Log::Warning("low supplies");
    Log::Error("save failed");
    const std::string err = testing::internal::GetCapturedStderr();
    // Turning stderr off must not silence the sink: "quiet" is expected in lines but not in the
    // captured text.
    Log::toStderr = false;
    testing::internal::CaptureStderr();
    Log::Error("quiet");
    const std::string quiet = testing::internal::GetCapturedStderr();
    Log::toStderr = true;
    // The sink refers to the local vector, so it must be removed before the test returns; a later
    // message would write into a destroyed object.
    Log::sink = nullptr;

    const std::vector<std::pair<std::string, std::string>> expected = {{"info", "explosive used"},
                                                                       {"warning", "low supplies"},
                                                                       {"error", "save failed"},
                                                                       {"error", "quiet"}};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(err, "[info] explosive used\n[warning] low supplies\n[error] save failed\n");
    EXPECT_EQ(quiet, "");
}

TEST(Device, ModelIsNeverEmptyAndPlatformIsLinux) {
    const std::string model = talom::engine::DeviceModel();
    EXPECT_FALSE(model.empty());
    // The model depends on the machine, so only a property is checked: cleaning it a second time
    // changes nothing.
    EXPECT_EQ(model, talom::engine::CleanDeviceModel(model));
    EXPECT_EQ(talom::engine::PlatformName(), "Linux");
}

TEST(Device, RawModelNamesAreCleaned) {
    using talom::engine::CleanDeviceModel;
    EXPECT_EQ(CleanDeviceModel("ThinkPad X1 Carbon\n"), "ThinkPad X1 Carbon");
    EXPECT_EQ(CleanDeviceModel("  \t\n"), "");
    EXPECT_EQ(CleanDeviceModel(""), "");
    // Control characters become spaces. The literal is split because C is a hex digit and would be
    // read as part of the \x01 escape.
    EXPECT_EQ(CleanDeviceModel("A\rB\x01"
                               "C"),
              "A B C");
    EXPECT_EQ(CleanDeviceModel(std::string(100, 'x')), std::string(64, 'x'));
    // A cut through a two-byte letter drops the torn half; a whole letter at the end stays.
    EXPECT_EQ(CleanDeviceModel(std::string(63, 'x') + "é"), std::string(63, 'x'));
    // The limit is 64 bytes, not letters: 62 plus the two bytes of é fill it exactly, and the
    // exclamation mark is dropped.
    EXPECT_EQ(CleanDeviceModel(std::string(62, 'x') + "é!"), std::string(62, 'x') + "é");
}

// Whatever bytes the firmware holds, the model is well-formed UTF-8: a Latin-1 letter, a cut
// or overlong sequence, a surrogate become one U+FFFD each run; erased-flash padding goes.
TEST(Device, ModelNamesAreAlwaysValidUtf8) {
    using talom::engine::CleanDeviceModel;
    const std::string mark = "\xEF\xBF\xBD";
    struct Case {
        std::string raw, expected;
    } cases[] = {
        {"Caf\xe9"
         " Box",
         "Caf" + mark + " Box"},
        {"OEM Board\xff\xff\xff\xff", "OEM Board"},
        {"\xff\xff\xff\xff", ""},
        {"Zo\xc3", "Zo" + mark},
        {"A\xc0\xaf"
         "B",
         "A" + mark + "B"},
        {"A\xed\xa0\x80"
         "B",
         "A" + mark + "B"},
        {"A\xf4\x90\x80\x80"
         "B",
         "A" + mark + "B"},
        {"\xe9\xe9\xe9 PC", mark + " PC"},
        {"Zoë 3000 🧟", "Zoë 3000 🧟"},
        {std::string(63, 'x') + "\xe9", std::string(63, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanDeviceModel(c.raw), c.expected) << c.raw;

    talom::test::TempFolder dir;
    const std::string saved = talom::engine::productNamePath;
    talom::engine::productNamePath = dir / "product_name";
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // DeviceModel reads it.
    std::ofstream(talom::engine::productNamePath) << "Caf\xe9\xff\xff\n";
    EXPECT_EQ(talom::engine::DeviceModel(), "Caf" + mark);
    std::ofstream(talom::engine::productNamePath, std::ios::trunc) << "\xff\xff\xff";
    // Padding alone cleans to an empty name, and DeviceModel then falls back to a fixed one.
    EXPECT_EQ(talom::engine::DeviceModel(), "Linux PC");
    talom::engine::productNamePath = saved;
}
