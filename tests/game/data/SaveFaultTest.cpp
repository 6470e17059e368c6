// The save file under a failing disk and a killed process: whatever goes wrong, the file
// holds the last complete record, and every failure is reported to the caller and the log.
#include "DataFixture.h"

#include "engine/platform/Files.h"
#include "game/data/Globals.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talom::game::test {

namespace {

using engine::Files;

// The steps of an atomic write, in the order they run.
const std::vector<std::string> STEPS = {"open", "write", "fsync", "rename", "dirsync"};

class SaveFaultTest : public DataFixture {
  protected:
    void TearDown() override {
        Files::faultHook = nullptr;
        DataFixture::TearDown();
    }

    // The record numbered n: its day, money and kills say n, and its name is long enough
    // that a torn write would show (several pages of text).
    static SaveData Numbered(int n) {
        SaveData data = Globals::FreshSaveData();
        data.day = n;
        data.money = n;
        data.zombiesKilled = n;
        data.name = std::string(9000, static_cast<char>('a' + n % 26));
        return data;
    }
    // The number of the record the file holds; -1 when the file is not one whole record.
    int RecordInFile() const {
        auto text = Files::ReadAllText(SaveFile());
        if (!text) return -1;
        auto data = Persistence::Deserialise(*text);
        if (!data || Persistence::Serialise(*data) != *text) return -1;
        const int n = data->day;
        const bool whole = data->money == n && data->zombiesKilled == n &&
                           data->name == std::string(9000, static_cast<char>('a' + n % 26));
        return whole ? n : -1;
    }
    // Names in the save folder other than the save file (temporary files left behind).
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            if (entry.path().filename() != "talom_sav.json") names.push_back(entry.path().filename());
        return names;
    }
    int ErrorsLogged() const {
        int n = 0;
        for (const auto& line : logged)
            n += line.rfind("error: save: could not write", 0) == 0;
        return n;
    }
};

} // namespace

// A run of saves where every step fails in turn, then succeeds again: after each save the
// file is the last record that was saved whole, each failure names its step, the log has
// one line per failure, and no temporary file is left behind.
TEST_F(SaveFaultTest, EachStepFailingInTurnKeepsTheLastCompleteRecord) {
    ASSERT_TRUE(Persistence::Save(Numbered(0)));
    int last = 0;
    int record = 1;
    for (int round = 0; round < 3; ++round) {
        for (const std::string& step : STEPS) {
            SCOPED_TRACE(step);
            Files::faultHook = [&step](const char* s) { return step == s; };
            const int errorsBefore = ErrorsLogged();
            const auto result = Persistence::Save(Numbered(record));
            EXPECT_FALSE(result.ok);
            EXPECT_NE(result.error.find(step), std::string::npos) << result.error;
            EXPECT_EQ(ErrorsLogged(), errorsBefore + 1) << "a failed save is logged once";
            // Past the rename the new record is in place; only its durability is in doubt.
            if (step == "dirsync") last = record;
            EXPECT_EQ(RecordInFile(), last);
            EXPECT_TRUE(Leftovers().empty());
            ++record;

            Files::faultHook = nullptr;
            ASSERT_TRUE(Persistence::Save(Numbered(record)));
            last = record++;
            EXPECT_EQ(RecordInFile(), last);
        }
    }
}

// The n-th step of a long run of saves fails, for every n: the disk fails at any moment,
// not only at the first save.
TEST_F(SaveFaultTest, AFailureAtAnyPointOfARunOfSavesIsReportedAndHarmless) {
    const int savesPerRun = 3;
    const int stepsPerRun = savesPerRun * static_cast<int>(STEPS.size());
    for (int failAt = 0; failAt < stepsPerRun; ++failAt) {
        SCOPED_TRACE(failAt);
        Files::faultHook = nullptr;
        ASSERT_TRUE(Persistence::Save(Numbered(100)));
        int calls = 0;
        Files::faultHook = [&calls, &failAt](const char*) { return calls++ == failAt; };
        int last = 100;
        int failures = 0;
        for (int n = 101; n < 101 + savesPerRun; ++n) {
            const int callsBefore = calls;
            const auto result = Persistence::Save(Numbered(n));
            const bool hitHere = failAt >= callsBefore && failAt < calls;
            EXPECT_EQ(result.ok, !hitHere) << result.error;
            failures += !result.ok;
            // A save either replaced the file (it went past the rename) or left it alone.
            if (result.ok || result.error.rfind("dirsync", 0) == 0) last = n;
            EXPECT_EQ(RecordInFile(), last);
        }
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(Leftovers().empty());
    }
}

// A full disk, for real: the kernel refuses the bytes past a file size limit part-way
// through the record (a short write, then EFBIG, as a full disk gives ENOSPC). It runs in
// a child process so the limit stays there; the child reports what it saw by exit code.
TEST_F(SaveFaultTest, AFullDiskIsReportedAndTheOldRecordSurvives) {
    ASSERT_TRUE(Persistence::Save(Numbered(7)));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        const auto result = Persistence::Save(Numbered(8));
        if (result.ok) _exit(11);
        if (result.error.find("write failed") == std::string::npos) _exit(12);
        if (result.error.find("File too large") == std::string::npos) _exit(13);
        if (ErrorsLogged() != 1) _exit(14);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit, 11: reported success, 12: not the write step, "
                                         "13: not the kernel's reason, 14: not logged once";
    EXPECT_EQ(RecordInFile(), 7);
    EXPECT_TRUE(Leftovers().empty());
}

// The process dies inside each step of a save (the fault seam kills it there): the file is
// the old record before the rename and the new one after it, never a part of either.
TEST_F(SaveFaultTest, KilledInsideEachStepLeavesOneWholeRecord) {
    for (const std::string& step : STEPS) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(Persistence::Save(Numbered(20)));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Files::faultHook = [&step](const char* s) {
                if (step == s) raise(SIGKILL);
                return false;
            };
            Persistence::Save(Numbered(21));
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(RecordInFile(), step == "dirsync" ? 21 : 20);
        // A kill between open and rename leaves its temporary file; the next start loads
        // the whole record and clears the temporary away.
        EXPECT_EQ(Persistence::GetSaveData().day, step == "dirsync" ? 21 : 20);
        EXPECT_TRUE(Leftovers().empty()) << Leftovers().front();
    }
}

// A child saves numbered records as fast as it can and is killed at a random moment after
// it reported its first finished save, many times over: after every kill the file parses,
// is one complete record, and is at least the one the child reported finished.
TEST_F(SaveFaultTest, KilledAtRandomMomentsTheFileIsAlwaysOneWholeRecord) {
    // Kills land anywhere in two saves' time, so most find a save half done.
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(Persistence::Save(Numbered(0)));
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 3;
    const auto longest = static_cast<useconds_t>(std::clamp<long long>(2 * saveTime.count(), 200, 8000));
    std::mt19937 random(20261223);
    int seen = 0;
    // The default suite kills a few dozen times; the soak run sets TALOM_SAVE_KILLS higher.
    const char* wanted = std::getenv("TALOM_SAVE_KILLS");
    const int kills = wanted != nullptr ? std::max(1, std::atoi(wanted)) : 40;
    for (int k = 0; k < kills; ++k) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            for (int n = seen + 1;; ++n) {
                if (!Persistence::Save(Numbered(n))) _exit(1);
                if (n == seen + 1 && write(ready[1], "+", 1) != 1) _exit(2);
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child did not finish its first save";
        close(ready[0]);
        usleep(std::uniform_int_distribution<useconds_t>(0, longest)(random));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: a save failed";
        const int n = RecordInFile();
        ASSERT_GT(n, seen) << "after kill " << k
                           << " the file is not one whole record, or lost a finished save";
        seen = n;
        for (const auto& name : Leftovers())
            std::filesystem::remove(folder.path / name);
    }
}

} // namespace talom::game::test
