// The program killed at any moment of its saving work: the next start must
// find a store it can use as it is, with statistics no older than before.
#include <optional>

#include "FakeDeal.h"
#include "KillAtWrite.h"
#include "PrefsTestEnv.h"

namespace {

using namespace prefs_test;

constexpr size_t kGame = 12;

class InterruptedSave : public PrefsEnv {
protected:
    // A start as the program makes it: the store opened, the player loaded
    // or made, a deal on the table.
    void Start()
    {
        GetPreferences();
        LoadOrCreatePlayers();
        SetCurrentDeal(&deal_);
    }

    // Abandoning the deal for a new one, then quitting.
    void NewDealThenQuit()
    {
        ++gPlayer->fGamesEnded[kGame];
        gPlayer->SaveStatsToPrefs();
        deal_.seed += 1;
        gPlayer->SaveToPrefs();
        SavePrefsData();
    }

    // The next start after a kill: what it loads, and whether it had to
    // repair or give up on anything.
    std::optional<uint32_t> Restart()
    {
        ResetPrefsState();
        SetPrefsHooks(RecordingHooks());
        messages_.clear();
        Start();
        const bool clean = messages_.empty() && exits_ == 0 && !fs::exists(PrefsFile() + ".bak");
        const std::optional<uint32_t> ended =
            clean && gPlayer ? std::optional<uint32_t>(gPlayer->fGamesEnded[kGame]) : std::nullopt;
        ResetPrefsState();
        return ended;
    }

    FakeDeal deal_ = FakeDeal::Dealt(13, 4);
};

TEST_F(InterruptedSave, AKillAtAnyWriteLeavesAStoreTheNextStartUsesAsItIs)
{
    struct Case {
        const char *name;
        int earlierSaves; // -1: no store yet
    };
    // Nine earlier saves make the quit compact the store.
    for (const Case c : {Case{"first start", -1}, Case{"store in play, compaction due", 9}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fs::path(PrefsFile()).parent_path());
        uint32_t before = 0;
        if (c.earlierSaves >= 0) {
            SetPrefsHooks(RecordingHooks());
            Start();
            gPlayer->fGamesEnded[kGame] = 7;
            for (int save = 0; save < c.earlierSaves; ++save)
                SavePrefsData();
            before = gPlayer->fGamesEnded[kGame];
            ResetPrefsState();
        }
        const std::optional<Bytes> stored =
            c.earlierSaves >= 0 ? std::optional<Bytes>(FileBytes(PrefsFile())) : std::nullopt;

        const TAVPrefsHooks hooks = RecordingHooks();
        const auto work = [&] {
            ResetPrefsState();
            SetPrefsHooks(hooks);
            Start();
            NewDealThenQuit();
        };
        uint32_t seen = before;
        int kills = 0;
        killatwrite::Outcome outcome = killatwrite::Outcome::Killed;
        for (int nth = 1; outcome == killatwrite::Outcome::Killed; ++nth) {
            fs::remove_all(fs::path(PrefsFile()).parent_path());
            if (stored) {
                fs::create_directories(fs::path(PrefsFile()).parent_path());
                PutFile(PrefsFile(), *stored);
            }
            outcome = killatwrite::RunKilledAt(nth, work);
            ASSERT_NE(outcome, killatwrite::Outcome::Failed) << nth;
            kills += outcome == killatwrite::Outcome::Killed ? 1 : 0;
            const std::optional<uint32_t> ended = Restart();
            ASSERT_TRUE(ended.has_value()) << "repaired or given up after a kill at " << nth;
            EXPECT_GE(*ended, seen) << "statistics went back after a kill at " << nth;
            EXPECT_LE(*ended, before + 1) << nth;
            seen = *ended;
        }
        EXPECT_EQ(seen, before + 1);
        EXPECT_GT(kills, 40);
    }
}

} // namespace
