/*
 * Exercises the Files functions against a real folder on disk: atomic writes, capped reads,
 * renames, folder creation, the data path, the clean-up of temporaries and the setting aside of
 * bad files. Each test gets its own TempFolder and often compares its full listing, so a stray
 * temporary shows up as well as wrong content. Failures inside a write are forced through the
 * static Files::faultHook, which is called with the name of each step and makes that step fail by
 * returning true. The hook, the data path and the environment variables are shared by the whole
 * process, so tests that change them have to put them back.
 */
#include "engine/platform/Files.h"

#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

using talom::engine::Files;
using talom::test::TempFolder;

namespace {

// Lists the names directly inside a folder, subfolders and links included, without going deeper.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted to be comparable with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

class FilesTest : public ::testing::Test {
  protected:
    // The hook is static and may hold references to locals of a test that has ended. Clearing it
    // here also covers a test that an ASSERT has cut short.
    void TearDown() override { Files::faultHook = nullptr; }
    TempFolder dir;
};

} // namespace

TEST_F(FilesTest, WriteThenReadRoundTripsBytes) {
    ASSERT_FALSE(dir.path.empty());
    const std::string path = dir / "talom_sav.json";
    std::string text = "{\"name\":\"Zoë\"}";
    // A zero byte in the middle proves that the length is carried along and the text is not
    // treated as a C string.
    text += '\0';
    text += std::string(200000, 'x'); // larger than one read buffer
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, text));
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAllText(path), text);

    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
    // A new file is private to its owner, but a write over an existing file keeps the mode that
    // file has. Since the write renames a fresh file into place, the old mode has to be carried
    // over explicitly.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "short"));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(Files::ReadAllText(path), "short");
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, ""));
    // An empty file reads as an empty string, which differs from the nullopt given for a missing
    // one.
    EXPECT_EQ(Files::ReadAllText(path), "");
    EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"talom_sav.json"});
}

TEST_F(FilesTest, ReadOfMissingFileOrFolderGivesNothing) {
    EXPECT_FALSE(Files::Exists(dir / "missing.json"));
    EXPECT_EQ(Files::ReadAllText(dir / "missing.json"), std::nullopt);
    EXPECT_EQ(Files::ReadAllText(dir.path), std::nullopt);
    EXPECT_FALSE(Files::Exists(""));
}

// Each step of the atomic write, failed in turn: the old file stays whole, the error names
// the step and the errno text, and no temporary file is left behind.
TEST_F(FilesTest, FailedStepLeavesOldFileWholeAndNoTempFile) {
    const std::string path = dir / "talom_sav.json";
    const std::string oldText = "{\"day\":12}";
    for (const char* step : {"open", "write", "fsync", "rename"}) {
        SCOPED_TRACE(step);
        // The hook of the previous round would fail this setup write, and it refers to a list that
        // no longer exists.
        Files::faultHook = nullptr;
        ASSERT_TRUE(Files::WriteAllTextAtomic(path, oldText));
        std::vector<std::string> seen;
        Files::faultHook = [&](const char* s) {
            seen.emplace_back(s);
            return std::string(s) == step;
        };
        const auto result = Files::WriteAllTextAtomic(path, "{\"day\":13}");
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(step), std::string::npos) << result.error;
        // An injected failure is reported as EIO, and this is its errno text.
        EXPECT_NE(result.error.find("Input/output error"), std::string::npos) << result.error;
        // The failed step is the last one announced: the write stops there and does not go on to
        // the next.
        EXPECT_EQ(seen.back(), step);
        EXPECT_EQ(Files::ReadAllText(path), oldText);
        EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"talom_sav.json"});
    }
}

TEST_F(FilesTest, FailedFolderSyncIsReportedButTheNewTextIsWhole) {
    // The rename already happened, so the new text is in place; the caller still hears
    // that its durability is in doubt.
    const std::string path = dir / "talom_sav.json";
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "old"));
    // This step is left out of the loop above because it comes after the rename, when the old text
    // is already gone.
    Files::faultHook = [](const char* s) { return std::string(s) == "dirsync"; };
    const auto result = Files::WriteAllTextAtomic(path, "new");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("dirsync"), std::string::npos) << result.error;
    EXPECT_EQ(Files::ReadAllText(path), "new");
    EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"talom_sav.json"});
}

TEST_F(FilesTest, WriteIntoMissingFolderFailsAtOpen) {
    // A write does not create missing parent folders; callers use MakeDirs first.
    const auto result = Files::WriteAllTextAtomic(dir / "nope/talom_sav.json", "x");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("open"), std::string::npos);
    EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
    EXPECT_FALSE(Files::WriteAllTextAtomic("", "x"));
}

TEST_F(FilesTest, RenameAndMakeDirs) {
    const std::string nested = dir / "a/b/c";
    EXPECT_TRUE(Files::MakeDirs(nested));
    EXPECT_TRUE(Files::MakeDirs(nested)); // already there
    ASSERT_TRUE(Files::WriteAllTextAtomic(nested + "/one", "1"));
    EXPECT_FALSE(Files::MakeDirs(nested + "/one")); // a file is in the way
    EXPECT_TRUE(Files::Rename(nested + "/one", nested + "/two"));
    EXPECT_FALSE(Files::Exists(nested + "/one"));
    EXPECT_EQ(Files::ReadAllText(nested + "/two"), "1");
    // The source was moved away above, so there is nothing left to rename.
    EXPECT_FALSE(Files::Rename(nested + "/one", nested + "/three"));
}

TEST_F(FilesTest, PersistentDataPathFollowsXdgThenHomeAndIsMade) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because setenv may invalidate what getenv returned. The old pointers serve
    // only to tell whether a variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    // An empty path drops any override, so the folder is worked out from the environment again.
    Files::SetPersistentDataPath("");
    EXPECT_EQ(Files::PersistentDataPath(), dir / "xdg/talom");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/talom"));

    // A relative XDG_DATA_HOME is not valid and falls back to the home folder.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    Files::SetPersistentDataPath("");
    EXPECT_EQ(Files::PersistentDataPath(), dir / "home/.local/share/talom");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home/.local/share/talom"));

    unsetenv("XDG_DATA_HOME");
    Files::SetPersistentDataPath(dir / "override/");
    // An override is used as given, without the "talom" subfolder, and loses its trailing slash.
    EXPECT_EQ(Files::PersistentDataPath(), dir / "override");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "override"));

    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    // Leaves later tests without an override that points into this temporary folder.
    Files::SetPersistentDataPath("");
}

// What a killed save leaves beside the file goes at the next start; lookalikes stay.
TEST_F(FilesTest, StaleTemporariesOfTheFileAreRemovedAndNothingElse) {
    const std::string path = dir / "talom_sav.json";
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "{}"));
    // ASSERT_TRUE needs a function that returns void. A failure leaves only this lambda, not the
    // whole test.
    auto touch = [this](const std::string& name) { ASSERT_TRUE(Files::WriteAllTextAtomic(dir / name, "x")); };
    touch("talom_sav.json.tmp-a1B2c3");
    touch("talom_sav.json.tmp-ZZZZZZ");
    touch("talom_sav.json.tmp-abc");    // not the six characters mkstemp makes
    touch("talom_sav.json.tmp-abc-12"); // nor other characters
    touch("other.json.tmp-a1B2c3");     // another file's temporary
    touch("talom_sav.json.bak");
    // Both "dir123" and "link12" are six valid characters, so the names match and only the kind of
    // entry keeps these two from being removed.
    std::filesystem::create_directory(dir / "talom_sav.json.tmp-dir123");
    std::filesystem::create_symlink(dir / "talom_sav.json.bak", dir / "talom_sav.json.tmp-link12");
    EXPECT_EQ(Files::RemoveStaleTemporaries(path), 2);
    EXPECT_EQ(Entries(dir.path),
              (std::vector<std::string>{"other.json.tmp-a1B2c3", "talom_sav.json", "talom_sav.json.bak",
                                        "talom_sav.json.tmp-abc", "talom_sav.json.tmp-abc-12",
                                        "talom_sav.json.tmp-dir123", "talom_sav.json.tmp-link12"}));
    EXPECT_EQ(*Files::ReadAllText(path), "{}");
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir / "missing-folder/talom_sav.json"), 0);
}

// Only regular files are read, and never waited on: a pipe with no writer, a link to an
// endless device, a folder and a file over the cap are refused at once with a reason.
TEST_F(FilesTest, OnlyRegularFilesUnderTheCapAreReadAndNothingBlocks) {
    const std::string fifo = dir / "pipe";
    // Opening a pipe for reading normally waits for a writer, so a mistake here would show as a
    // hanging test and not as a failed check.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir / "zero";
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string big = dir / "big";
    // One byte over the cap of 4096 used in the loop below, and exactly at the cap of 4097 used
    // after it.
    ASSERT_TRUE(Files::WriteAllTextAtomic(big, std::string(4097, 'x')));
    const std::string linked = dir / "linked";
    ASSERT_TRUE(Files::WriteAllTextAtomic(dir / "target", "{}"));
    std::filesystem::create_symlink(dir / "target", linked);

    struct Case {
        std::string path;
        const char* reason;
    } refused[] = {{fifo, "pipe"}, {zero, "device"}, {dir.path, "folder"}, {big, "larger than 4 KiB"}};
    for (const auto& c : refused) {
        std::string why;
        EXPECT_FALSE(Files::ReadAllText(c.path, &why, 4096)) << c.path;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
    }
    EXPECT_EQ(Files::ReadAllText(linked), "{}") << "a link to a regular file is read through";
    EXPECT_EQ(Files::ReadAllText(big, nullptr, 4097), std::string(4097, 'x')) << "the cap itself is allowed";
    EXPECT_FALSE(Files::ReadAllText("/dev/zero")) << "the default cap holds too";
}

// Kept aside under the first free ".bad-N": moved when it may be, copied when it must stay.
TEST_F(FilesTest, KeepAsideMovesOrCopiesUnderTheFirstFreeName) {
    const std::string path = dir / "talom_settings.json";
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "one"));
    // Takes the first name, so the search has to move on to ".bad-2".
    ASSERT_TRUE(Files::WriteAllTextAtomic(path + ".bad-1", "older"));
    EXPECT_EQ(Files::KeepAside(path, "one", true), path + ".bad-2");
    EXPECT_EQ(Files::ReadAllText(path), "one") << "a copy leaves the file in place";
    EXPECT_EQ(Files::ReadAllText(path + ".bad-2"), "one");
    // Without the last argument the file is moved. The text passed is empty, yet ".bad-3" holds
    // "one", so the content comes from the file itself.
    EXPECT_EQ(Files::KeepAside(path, ""), path + ".bad-3");
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAllText(path + ".bad-3"), "one");
    EXPECT_EQ(Files::ReadAllText(path + ".bad-1"), "older") << "an older copy is never written over";
    EXPECT_EQ(Files::KeepAside(path, ""), "") << "nothing there and nothing to copy";
}
