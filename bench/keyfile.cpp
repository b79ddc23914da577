/*
 * Times a KPLKeyFile store on disk in three ways: rewriting one large record, compacting many
 * small ones, and opening a filled store. Each benchmark works in its own temporary directory, and
 * opening, filling and growing the store stay outside the measured time unless they are what is
 * measured. A failed call that is checked ends the benchmark with an error instead of a timing.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "KPLByteOrder.h"
#include "KPLKeyFile.h"

namespace {

namespace fs = std::filesystem;

// Declare it before the KPLKeyFile that uses its path: locals are destroyed in reverse order, so
// the store goes first and its directory after it.
class TempStore {
public:
    TempStore()
    {
        std::string pattern = (fs::temp_directory_path() / "tav-bench-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so the pattern must be a writable,
        // named string.
        dir_ = ::mkdtemp(pattern.data());
        path_ = (dir_ / "store").string();
    }
    ~TempStore() { fs::remove_all(dir_); }
    const char *Path() const { return path_.c_str(); }

private:
    fs::path dir_;
    std::string path_;
};

// The array reference admits only four-character literals plus the terminator; another length does
// not compile.
constexpr int32_t Type(const char (&s)[5])
{
    return static_cast<int32_t>(KPLTypeCode(s));
}

// The records a player's preferences store holds after some play.
void FillLikePreferences(KPLKeyFile &store)
{
    // With the 23 win records this makes 28 records and 98,450 bytes of data.
    const std::vector<uint8_t> pref(51264, 1), player(27924, 2), saved(5960, 3), wins(404, 4), undoHead(10, 5),
        undoMoves(20 * 200, 6);
    store.Write(Type("pref"), 0, static_cast<int32_t>(pref.size()), pref.data());
    for (int16_t game = 0; game < 23; ++game)
        store.Write(Type("Wins"), game, static_cast<int32_t>(wins.size()), wins.data());
    store.Write(Type("plyr"), 1234, static_cast<int32_t>(player.size()), player.data());
    store.Write(Type("save"), 4321, static_cast<int32_t>(saved.size()), saved.data());
    store.Write(Type("undh"), 999, static_cast<int32_t>(undoHead.size()), undoHead.data());
    store.Write(Type("undm"), 999, static_cast<int32_t>(undoMoves.size()), undoMoves.data());
}

// Rewrites the 28 KB player record in place; every write also rewrites the
// header and the table.
void BM_WritePlayerRecord(benchmark::State &state)
{
    TempStore temp;
    KPLKeyFile store;
    if (store.Open(temp.Path(), 1, 129, 0) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    FillLikePreferences(store);
    // Same length as the player record already stored, which keeps the write in place.
    const std::vector<uint8_t> player(27924, 7);
    for (auto _ : state) {
        if (store.Write(Type("plyr"), 1234, static_cast<int32_t>(player.size()), player.data()) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(player.size()));
}
BENCHMARK(BM_WritePlayerRecord);

// Compaction of 500 records of 10 to 400 bytes, a quarter of them grown
// (so appended, leaving dead space) before every compaction.
void BM_Compress500Records(benchmark::State &state)
{
    TempStore temp;
    KPLKeyFile store;
    if (store.Open(temp.Path(), 1, 129, 0) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    std::vector<uint8_t> bytes(1000, 9);
    for (int16_t id = 0; id < 500; ++id)
        store.Write(Type("data"), id, 10 + (id * 37) % 391, bytes.data());
    int grow = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int16_t id = 0; id < 500; id += 4) {
            int32_t size = 0;
            store.GetSize(Type("data"), id, &size);
            // Sizes climb by 4 up to at most 903, then drop to between 10 and 59, so the 1000-byte
            // buffer is never overrun.
            store.Write(Type("data"), id, size < 900 ? size + 4 : 10 + (grow++ % 50), bytes.data());
        }
        state.ResumeTiming();
        if (store.Compress() != 0) {
            state.SkipWithError("compress failed");
            break;
        }
    }
}
BENCHMARK(BM_Compress500Records)->Unit(benchmark::kMillisecond);

// Opening reads and checks every record.
void BM_OpenPreferencesStore(benchmark::State &state)
{
    TempStore temp;
    {
        KPLKeyFile store;
        store.Open(temp.Path(), 1, 129, 0);
        FillLikePreferences(store);
    }
    for (auto _ : state) {
        // Built inside the loop, so its destruction is timed along with the open.
        KPLKeyFile store;
        if (store.Open(temp.Path(), 1, 129, 0) != 0) {
            state.SkipWithError("open failed");
            break;
        }
    }
}
BENCHMARK(BM_OpenPreferencesStore);

} // namespace

BENCHMARK_MAIN();
