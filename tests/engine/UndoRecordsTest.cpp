/*
 * Checks how the undo history is turned into two byte records, a header and a list of moves, and
 * read back. Expected bytes come from literals or from a small encoder of the test's own, so that
 * saving and loading are not merely checked against each other. The tests share the global undo
 * manager and its undo and redo flags, and go from the exact layout through round trips, size
 * limits and damaged input to a real key file on disk.
 */
#include "EngineTestSupport.h"
#include <filesystem>
#include <unistd.h>

#include "KPLByteOrder.h"
#include "KPLKeyFile.h"

using namespace enginetest;

namespace {
std::vector<uint8_t> ByteList(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

// A history record as stored: header fields and entries, built independently.
struct Stored {
    uint32_t movedACard = 1;
    // Set apart from entries.size(), so that a header can be made to disagree with the moves that
    // follow it.
    int numMoves = 0, current = 0, capacity = 1023;
    // Both pile numbers come before both card numbers, unlike the arguments of AddMove, which
    // takes each pile with its card.
    std::vector<std::array<int, 6>> entries; // from, to, fromIndex, toIndex, flip, force

    // Ten bytes: one 32-bit field and three 16-bit ones. The casts keep the bit pattern of
    // negative values, so a current of -1 is stored as 0xFFFF.
    std::vector<uint8_t> Header() const
    {
        std::vector<uint8_t> h(10);
        PutBE32(&h[0], movedACard);
        PutBE16(&h[4], static_cast<uint16_t>(numMoves));
        PutBE16(&h[6], static_cast<uint16_t>(current));
        PutBE16(&h[8], static_cast<uint16_t>(capacity));
        return h;
    }
    // Each entry takes 20 bytes, and slot 0 stays zero because the moves are numbered from 1.
    // Three entries therefore make 80 bytes, with the first move at offset 20.
    std::vector<uint8_t> Moves() const
    {
        std::vector<uint8_t> m(20 * (entries.size() + 1));
        for (size_t i = 0; i < entries.size(); ++i) {
            uint8_t *p = &m[20 * (i + 1)];
            const auto &e = entries[i];
            // Four 16-bit fields fill bytes 0 to 7. Bytes 8 to 11 are left zero, and the two
            // 32-bit flags follow at 12 and 16.
            for (int f = 0; f < 4; ++f)
                PutBE16(p + 2 * f, static_cast<uint16_t>(e[f]));
            PutBE32(p + 12, static_cast<uint32_t>(e[4]));
            PutBE32(p + 16, static_cast<uint32_t>(e[5]));
        }
        return m;
    }
};

// A valid history for 13 piles, standing at move 2 of 3 so that both undo and redo are possible.
// The negative from in the second entry marks pile 9 being turned over onto pile 1; such an entry
// may have card numbers of 0, which an ordinary move may not.
Stored Sample()
{
    Stored s;
    s.numMoves = 3;
    s.current = 2;
    s.entries = {{2, 10, 7, 1, 0, 0}, {-9, 1, 0, 0, 0, 0}, {1, 9, 24, 1, 1, 1}};
    return s;
}
} // namespace

class UndoRecordsTest : public EngineTest {};

TEST_F(UndoRecordsTest, RecordsAreWrittenFieldByFieldBigEndian)
{
    gUndoManager.AddMove(2, 7, 10, 1, 0);
    gUndoManager.AddMove(-9, 0, 1, 0, 0);
    gUndoManager.AddForceMove(1, 24, 9, 1, 1);
    gMovedACard = 1;
    std::vector<uint8_t> header, moves;
    gUndoManager.SaveUndoRecords(header, moves);
    // Moved flag 1, three moves, position 3 and capacity 0x03FF, which is 1023.
    EXPECT_EQ(header, ByteList({0, 0, 0, 1, 0, 3, 0, 3, 0x03, 0xFF}));
    ASSERT_EQ(moves.size(), 80u);
    // Entry 0 carries the deal's autoplay flag; entries follow in order.
    EXPECT_EQ(std::vector<uint8_t>(moves.begin(), moves.begin() + 20),
              ByteList({0, 0, 0, 0, 0, 0, 0, 0, 'd', 'e', 'a', 'l', 0, 0, 0, 1, 0, 0, 0, 0}));
    // AddMove(2, 7, 10, 1, 0) comes out as 2, 10, 7, 1: the piles first, then the cards.
    EXPECT_EQ(std::vector<uint8_t>(moves.begin() + 20, moves.begin() + 40),
              ByteList({0, 2, 0, 10, 0, 7, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The pile number -9 is stored in two's complement as 0xFFF7.
    EXPECT_EQ(std::vector<uint8_t>(moves.begin() + 40, moves.begin() + 60),
              ByteList({0xFF, 0xF7, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(moves.begin() + 60, moves.end()),
              ByteList({0, 1, 0, 9, 0, 24, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST_F(UndoRecordsTest, RoundTripsByteForByte)
{
    CKlondike &g = Deal<CKlondike>(4242);
    for (int i = 0; i < 10; ++i)
        g.FlipDeck(0);
    for (int16_t p = 2; p <= 9; ++p)
        g.DoubleClick(p, g.GetPile(p)->GetNumberOfCards());
    // Stepping back once leaves moves to redo, so position and count can differ in the record.
    gUndoManager.Undo();
    // Loading falls back to 1 when the flag is not stored, so only a 0 shows that it was really
    // saved.
    gUndoManager.fAutoplayAtDeal = 0;
    std::vector<uint8_t> header, moves;
    gUndoManager.SaveUndoRecords(header, moves);
    const int16_t numMoves = gUndoManager.GetNumMoves(), current = gUndoManager.GetCurrent();

    gUndoManager.IUndoManager();
    ASSERT_TRUE(gUndoManager.LoadUndoRecords(header, moves, g.GetNumberOfPiles()));
    EXPECT_EQ(gUndoManager.GetNumMoves(), numMoves);
    EXPECT_EQ(gUndoManager.GetCurrent(), current);
    EXPECT_EQ(gUndoManager.fAutoplayAtDeal, 0);
    EXPECT_EQ(gCanDoUndo, current > 0);
    EXPECT_EQ(gCanDoRedo, current < numMoves);
    // Saving again compares every stored byte, including entry fields that the checks above do not
    // look at.
    std::vector<uint8_t> header2, moves2;
    gUndoManager.SaveUndoRecords(header2, moves2);
    EXPECT_EQ(header2, header);
    EXPECT_EQ(moves2, moves);
}

TEST_F(UndoRecordsTest, LoadingRestoresPositionsAndTheMovedFlag)
{
    struct LoadCase {
        const char *name;
        uint32_t moved;
        int current;
    };
    // Both positions lie before the last of the three moves, so redo is available each time, while
    // undo is available only at position 2.
    for (const LoadCase &c : std::vector<LoadCase>{{"at the start", 0, 0}, {"in the middle", 1, 2}}) {
        SCOPED_TRACE(c.name);
        Stored s = Sample();
        s.movedACard = c.moved;
        s.current = c.current;
        ASSERT_TRUE(gUndoManager.LoadUndoRecords(s.Header(), s.Moves(), 13));
        EXPECT_EQ(gMovedACard, c.moved);
        EXPECT_EQ(gCanDoUndo, c.current > 0);
        EXPECT_EQ(gCanDoRedo, 1);
        // Entry 0 belongs to the deal, so the second move is entry 2. Its -9 must come back with
        // its sign.
        EXPECT_EQ(gUndoManager.GetEntry(2).fFrom, -9);
        EXPECT_EQ(gUndoManager.GetEntry(3).fForce, 1);
    }
}

TEST_F(UndoRecordsTest, OldRecordsWithoutTheDealFlagKeepItsDefault)
{
    Stored s = Sample(); // entry 0 all zeros, as older files hold it
    // Set to 0 first, so the 1 expected below can only come from loading. As the round trip keeps
    // a saved 0, a blank entry 0 has to be told apart from one that stores 0.
    gUndoManager.fAutoplayAtDeal = 0;
    ASSERT_TRUE(gUndoManager.LoadUndoRecords(s.Header(), s.Moves(), 13));
    EXPECT_EQ(gUndoManager.fAutoplayAtDeal, 1);
}

TEST_F(UndoRecordsTest, ARecordLargerThanTheCapacityWidensIt)
{
    Stored s;
    s.numMoves = 1023;
    s.current = 1023;
    s.capacity = 1023;
    s.entries.assign(1023, {2, 3, 1, 1, 0, 0});
    ASSERT_TRUE(gUndoManager.LoadUndoRecords(s.Header(), s.Moves(), 13));
    // 1023 moves and entry 0 need 1024 slots, one more than the header's capacity.
    EXPECT_EQ(gUndoManager.GetCapacity(), 1024);
    EXPECT_EQ(gUndoManager.GetNumMoves(), 1023);
}

TEST_F(UndoRecordsTest, TheLargestHistoryLoads)
{
    // (32767 + 1) x 20 bytes does not fit 16 bits.
    Stored s;
    // Here the capacity is not widened for entry 0: 32768 would read as a negative number in a
    // signed 16-bit field.
    s.numMoves = s.current = s.capacity = CUndoManager::kMaxCapacity;
    s.entries.assign(CUndoManager::kMaxCapacity, {2, 3, 1, 1, 0, 0});
    ASSERT_TRUE(gUndoManager.LoadUndoRecords(s.Header(), s.Moves(), 13));
    EXPECT_EQ(gUndoManager.GetNumMoves(), CUndoManager::kMaxCapacity);
    EXPECT_EQ(gUndoManager.GetCapacity(), CUndoManager::kMaxCapacity);
}

TEST_F(UndoRecordsTest, DamagedRecordsLeaveAnEmptyHistory)
{
    struct Damage {
        const char *name;
        // Gets the sample and both of its encoded records. A case either edits the bytes directly
        // or changes the sample and encodes one record again, so the other record stays valid.
        std::function<void(Stored &, std::vector<uint8_t> &, std::vector<uint8_t> &)> apply;
    };
    // Each case breaks one rule of the sample: position 4 lies past 3 moves, capacity 2 is less
    // than 3 moves, pile 14 is past the 13 given to the load, and -54 names pile 54. Dropping one
    // byte leaves 79 of the 80 that three moves need.
    const std::vector<Damage> damages = {
        {"short header", [](Stored &, auto &h, auto &) { h.pop_back(); }},
        {"long header", [](Stored &, auto &h, auto &) { h.push_back(0); }},
        {"empty header", [](Stored &, auto &h, auto &) { h.clear(); }},
        {"position past the moves", [](Stored &s, auto &h, auto &) { s.current = 4; h = s.Header(); }},
        {"negative position", [](Stored &s, auto &h, auto &) { s.current = -1; h = s.Header(); }},
        {"more moves than room", [](Stored &s, auto &h, auto &) { s.capacity = 2; h = s.Header(); }},
        {"negative count", [](Stored &s, auto &h, auto &) { s.numMoves = -5; s.current = -5; h = s.Header(); }},
        {"moves record cut short", [](Stored &, auto &, auto &m) { m.resize(m.size() - 1); }},
        {"no moves record", [](Stored &, auto &, auto &m) { m.clear(); }},
        {"pile 0", [](Stored &s, auto &, auto &m) { s.entries[0][0] = 0; m = s.Moves(); }},
        {"pile past the game", [](Stored &s, auto &, auto &m) { s.entries[0][1] = 14; m = s.Moves(); }},
        {"flip of a pile past the game", [](Stored &s, auto &, auto &m) { s.entries[1][0] = -54; m = s.Moves(); }},
        // Turned over onto itself, the pile would never empty.
        {"flip of a pile onto itself", [](Stored &s, auto &, auto &m) { s.entries[1][1] = 9; m = s.Moves(); }},
        {"card 0 of a move", [](Stored &s, auto &, auto &m) { s.entries[0][2] = 0; m = s.Moves(); }},
        {"card past any pile", [](Stored &s, auto &, auto &m) { s.entries[2][3] = 105; m = s.Moves(); }},
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.name);
        Stored s = Sample();
        std::vector<uint8_t> header = s.Header(), moves = s.Moves();
        d.apply(s, header, moves);
        gUndoManager.AddMove(2, 1, 3, 1, 0); // something to be replaced
        EXPECT_FALSE(gUndoManager.LoadUndoRecords(header, moves, 13));
        EXPECT_EQ(gUndoManager.GetNumMoves(), 0);
        EXPECT_EQ(gUndoManager.GetCurrent(), 0);
        // The default capacity is back even when the damaged header said 2, so nothing of a
        // refused record remains.
        EXPECT_EQ(gUndoManager.GetCapacity(), 1023);
        EXPECT_EQ(gCanDoUndo, 0);
        EXPECT_EQ(gCanDoRedo, 0);
    }
}

TEST_F(UndoRecordsTest, HistorySurvivesTheRecordStore)
{
    namespace fs = std::filesystem;
    // mkdtemp writes the unique name over the six X characters, so the string must be modifiable.
    std::string pattern = (fs::temp_directory_path() / "tav-undo-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    const std::string path = (dir / "prefs").string();
    {
        CKlondike &g = Deal<CKlondike>(99);
        g.FlipDeck(0);
        g.FlipDeck(0);
        gUndoManager.Undo();
        std::vector<uint8_t> header, moves;
        gUndoManager.SaveUndoRecords(header, moves);

        KPLKeyFile store;
        ASSERT_EQ(store.Open(path.c_str(), KPLKeyFile::kOpenWritable, 0, 16), 0);
        // -1 stands for nothing stored yet; SaveUndo sets the key under which it wrote the
        // records.
        int16_t key = -1;
        ASSERT_EQ(gUndoManager.SaveUndo(store, key), 0);
        EXPECT_NE(key, -1);
        std::vector<uint8_t> storedHeader, storedMoves;
        // Header and moves share one key and differ only in their type code.
        ASSERT_EQ(store.ReadAlloc(static_cast<int32_t>(KPLTypeCode("undh")), key, storedHeader), 0);
        ASSERT_EQ(store.ReadAlloc(static_cast<int32_t>(KPLTypeCode("undm")), key, storedMoves), 0);
        EXPECT_EQ(storedHeader, header);
        EXPECT_EQ(storedMoves, moves);

        gUndoManager.IUndoManager();
        gUndoManager.Load(store, key, g.GetNumberOfPiles());
        // The two deck flips recorded 6 moves, and the single Undo took back 3 of them, leaving
        // the position at 3.
        EXPECT_EQ(gUndoManager.GetNumMoves(), 6);
        EXPECT_EQ(gUndoManager.GetCurrent(), 3);
        EXPECT_EQ(gCanDoRedo, 1);

        gUndoManager.Load(store, -1, g.GetNumberOfPiles()); // a player with nothing stored
        EXPECT_EQ(gUndoManager.GetNumMoves(), 0);
        gUndoManager.Load(store, static_cast<int16_t>(key + 1), g.GetNumberOfPiles()); // missing records
        EXPECT_EQ(gUndoManager.GetNumMoves(), 0);
    }
    // The store has gone out of scope by now, so its file is no longer in use when the directory
    // is deleted.
    fs::remove_all(dir);
}
