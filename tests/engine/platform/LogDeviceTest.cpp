#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using talom::engine::Log;

TEST(Log, EveryLevelReachesTheSinkAndStderr) {
    std::vector<std::pair<std::string, std::string>> lines;
    Log::sink = [&](const std::string& level, const std::string& message) { lines.emplace_back(level, message); };
    testing::internal::CaptureStderr();
    Log::Info("explosive used");
    Log::Warning("low supplies");
    Log::Error("save failed");
    const std::string err = testing::internal::GetCapturedStderr();
    Log::toStderr = false;
    testing::internal::CaptureStderr();
    Log::Error("quiet");
    const std::string quiet = testing::internal::GetCapturedStderr();
    Log::toStderr = true;
    Log::sink = nullptr;

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"info", "explosive used"}, {"warning", "low supplies"}, {"error", "save failed"}, {"error", "quiet"}};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(err, "[info] explosive used\n[warning] low supplies\n[error] save failed\n");
    EXPECT_EQ(quiet, "");
}

TEST(Device, ModelIsNeverEmptyAndPlatformIsLinux) {
    const std::string model = talom::engine::DeviceModel();
    EXPECT_FALSE(model.empty());
    EXPECT_EQ(model, talom::engine::CleanDeviceModel(model));
    EXPECT_EQ(talom::engine::PlatformName(), "Linux");
}

TEST(Device, RawModelNamesAreCleaned) {
    using talom::engine::CleanDeviceModel;
    EXPECT_EQ(CleanDeviceModel("ThinkPad X1 Carbon\n"), "ThinkPad X1 Carbon");
    EXPECT_EQ(CleanDeviceModel("  \t\n"), "");
    EXPECT_EQ(CleanDeviceModel(""), "");
    EXPECT_EQ(CleanDeviceModel("A\rB\x01" "C"), "A B C");
    EXPECT_EQ(CleanDeviceModel(std::string(100, 'x')), std::string(64, 'x'));
    // A cut through a two-byte letter drops the torn half; a whole letter at the end stays.
    EXPECT_EQ(CleanDeviceModel(std::string(63, 'x') + "é"), std::string(63, 'x'));
    EXPECT_EQ(CleanDeviceModel(std::string(62, 'x') + "é!"), std::string(62, 'x') + "é");
}
