// The cost of what the program stores: the records written at every new deal
// (the saved game, the undo history and the player) and the save at exit,
// whose every tenth run compacts the store.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "CPlayer.h"
#include "CTimer.h"
#include "CUndoManager.h"
#include "CWinnableGames.h"
#include "TAVDeal.h"
#include "TAVPlayers.h"
#include "TAVPreferences.h"
#include "TAVPrefsHooks.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace {

namespace fs = std::filesystem;

// A FreeCell table: eight columns of the 52 cards.
class BenchDeal : public TAVDeal {
public:
    const char *Name() const override { return "FreeCell"; }
    uint32_t DealSeed() const override { return 0x12345678; }
    void SetDealSeed(uint32_t) override {}
    uint8_t FromWinnableList() const override { return 0; }
    uint8_t Cheated() const override { return 0; }
    void SetCheated(uint8_t) override {}
    int16_t CheatCount() const override { return 0; }
    void SetCheatCount(int16_t) override {}
    uint32_t StartTime() const override { return start_; }
    void SetStartTime(uint32_t s) override { start_ = s; }
    int16_t WinScore() const override { return 52; }
    int16_t Score() override { return 0; }
    bool IsScoreBetter(int16_t a, int16_t b) override { return a > b; }
    int16_t NumPiles() const override { return 13; }
    int16_t PileCapacity(int16_t) const override { return 104; }
    int16_t CardCount(int16_t pile) const override { return pile >= 6 && pile <= 13 ? (pile <= 9 ? 7 : 6) : 0; }
    void GetCard(int16_t pile, int16_t card, int16_t *value, int16_t *suit, bool *faceUp) const override
    {
        const int index = (pile <= 9 ? (pile - 6) * 7 : 28 + (pile - 10) * 6) + card - 1;
        *value = static_cast<int16_t>(index % 13 + 1);
        *suit = static_cast<int16_t>(index / 13 + 1);
        *faceUp = true;
    }
    void SetCardCount(int16_t, int16_t) override {}
    void SetCard(int16_t, int16_t, int16_t, int16_t, bool) override {}
    void PileRestored(int16_t) override {}

private:
    uint32_t start_ = 0;
};

// A player with a store in a temporary home, a deal and an undo history of
// `moves` entries.
class BenchHome {
public:
    explicit BenchHome(int moves)
    {
        std::string pattern = (fs::temp_directory_path() / "tav-bench-prefs-XXXXXX").string();
        home_ = ::mkdtemp(pattern.data());
        ::setenv("HOME", home_.c_str(), 1);
        vexa_setgamename("TAV");
        vexa_initpaths("tav");
        TAVPrefsHooks hooks;
        hooks.showMessage = [](const char *) {};
        SetPrefsHooks(hooks);
        GetPreferences();
        LoadOrCreatePlayers();
        for (int i = 0; i < moves; ++i)
            gUndoManager.AddMove(static_cast<int16_t>(6 + i % 8), 1, static_cast<int16_t>(6 + (i + 1) % 8), 1, 0);
        SetCurrentDeal(&deal_);
        gTimer.ITimer();
    }
    ~BenchHome()
    {
        SetCurrentDeal(nullptr);
        gUndoManager.SetUndoCounter(nullptr);
        gUndoManager.IUndoManager();
        gDatabaseFile.Close();
        gPlayer = nullptr;
        gNumPlayers = 0;
        SetPrefsHooks({});
        fs::remove_all(home_);
    }

private:
    std::string home_;
    BenchDeal deal_;
};

// Every new deal: 'save', 'undh', 'undm' and 'plyr'.
void BM_NewDealSaves(benchmark::State &state)
{
    BenchHome home(static_cast<int>(state.range(0)));
    for (auto _ : state)
        gPlayer->SaveToPrefs();
    state.SetLabel(std::to_string(state.range(0)) + " moves");
}
BENCHMARK(BM_NewDealSaves)->Arg(0)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// One compaction of a store as it stands after play (about 30 records).
void BM_Compaction(benchmark::State &state)
{
    BenchHome home(200);
    SavePrefsData();
    for (auto _ : state)
        gDatabaseFile.Compress();
    KPLKeyInfo info;
    gDatabaseFile.GetInfo(&info);
    state.SetLabel(std::to_string(info.records) + " records, " + std::to_string(info.fileSize) + " bytes");
}
BENCHMARK(BM_Compaction)->Unit(benchmark::kMicrosecond);

// The save at exit ('pref', 23 'Wins' and the player's records); one run in
// ten includes a compaction, so this is the average over ten.
void BM_SavePrefsData(benchmark::State &state)
{
    BenchHome home(200);
    for (auto _ : state)
        SavePrefsData();
}
BENCHMARK(BM_SavePrefsData)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
