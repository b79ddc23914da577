/*
 * Checks the saved-game record at three levels: the bytes alone, the record in a key file store,
 * and real games saved and restored. A deal goes into a CSavedGame through TakeFromDeal, is
 * encoded to a fixed-size record and written under the player's key. Load reads and decodes it,
 * and ApplyToDeal or ITheGame(1) lays the cards out again. Much of the state is global (game
 * choice, challenge flag and file, gSavedGame, the record link), so the tests set what they depend
 * on, and the fixtures undo the link and hooks that point into them.
 */
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CChallengeGame.h"
#include "CSavedGame.h"
#include "FakeDeal.h"
#include "KPLByteOrder.h"
#include "TAVShellHooks.h"
#include "KPLKeyFile.h"
#include "RecordFixture.h"
#include "TAVRecordLink.h"
#include "TAVSharedState.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
const int32_t kSave = static_cast<int32_t>(KPLTypeCode("save"));

// The span has a fixed extent, so the buffer must be exactly kRecordSize bytes long.
Bytes Encoded(const CSavedGame &game)
{
    Bytes out(CSavedGame::kRecordSize);
    game.Encode(std::span<uint8_t, CSavedGame::kRecordSize>(out.data(), out.size()));
    return out;
}

TEST(SavedGameCardByte, EncodesAndDecodesEveryFieldOfTheByte)
{
    // Bit 7 is face up, bits 4 and 5 hold suit - 1 and the low four bits the value. The queen of
    // hearts is 0x80 + 0x30 + 0x0C = 0xBC.
    struct Case {
        int16_t value, suit;
        bool faceUp;
        uint8_t byte;
    } cases[] = {
        {12, 4, true, 0xBC},  // face-up queen of hearts
        {1, 1, false, 0x01},  // face-down ace of spades
        {13, 2, false, 0x1D}, // king of clubs
        {7, 3, true, 0xA7},   // seven of diamonds
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncodeCardByte(c.value, c.suit, c.faceUp), c.byte);
        int16_t value = 0, suit = 0;
        // Starts as the opposite of the expected answer, so a decoder that left it unset would
        // fail.
        bool faceUp = !c.faceUp;
        ASSERT_TRUE(DecodeCardByte(c.byte, &value, &suit, &faceUp)) << int(c.byte);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(suit, c.suit);
        EXPECT_EQ(faceUp, c.faceUp);
    }
    // Values 0, 14 and 15 are refused, as is a set bit 6 (0x41, 0xC1). The value output must keep
    // its -1.
    for (uint8_t bad : {0x00, 0x0E, 0x8F, 0x41, 0xC1}) {
        int16_t value = -1, suit = -1;
        bool faceUp = false;
        EXPECT_FALSE(DecodeCardByte(bad, &value, &suit, &faceUp)) << int(bad);
        EXPECT_EQ(value, -1);
    }
}

TEST(SavedGameRecord, RoundTripsTheFixtureByteForByte)
{
    const Bytes fixture = LoadRecordFixture("save.hex");
    CSavedGame game;
    ASSERT_EQ(game.Decode(fixture), SavedGameFault::None);

    EXPECT_STREQ(game.fName.data(), "Klondike");
    EXPECT_EQ(game.fGameIndex, 12);
    EXPECT_EQ(game.fSeed, 0xDEADBEEFu);
    EXPECT_EQ(game.fWon, 1);
    EXPECT_EQ(game.fFromWinnableList, 0);
    EXPECT_EQ(game.fCheated, 1);
    EXPECT_EQ(game.fCheatCount, 3);
    // Piles count from 0 here, while GetPile counts from 1. Two piles of 26 make up the full 52
    // cards.
    EXPECT_EQ(game.fPiles[0].count, 0);
    EXPECT_EQ(game.fPiles[1].count, 26);
    EXPECT_EQ(game.fPiles[2].count, 26);
    EXPECT_EQ(game.fPiles[2].cards[25], 0xBD); // face-up king of hearts on top
    EXPECT_EQ(game.fChallenge, 1);
    EXPECT_STREQ(game.fChallengePath.data(), "/tmp/deal.chal");
    EXPECT_EQ(game.fChallengeType, KPLTypeCode("CHAL"));

    // Comparing whole records also catches bytes that no field check above looks at.
    EXPECT_EQ(Encoded(game), fixture);
}

TEST(SavedGameRecord, RefusesRecordsThatDoNotHoldTogether)
{
    const Bytes fixture = LoadRecordFixture("save.hex");
    // Offsets used below: the name fills bytes 0 to 49, the game index is at 50, and piles start
    // at 64. A pile is a two-byte count and 104 card bytes, so pile 1 has its count at 170 and its
    // cards from 172, and pile 2 has its count at 276. The path takes 256 bytes from 5692. The
    // numbers are big-endian.
    struct Case {
        const char *what;
        std::function<void(Bytes &)> damage;
        SavedGameFault fault;
    } cases[] = {
        {"one byte short", [](Bytes &b) { b.pop_back(); }, SavedGameFault::Size},
        {"one byte long", [](Bytes &b) { b.push_back(0); }, SavedGameFault::Size},
        {"name without end", [](Bytes &b) { std::memset(b.data(), 'A', 50); }, SavedGameFault::Name},
        {"game index 23", [](Bytes &b) { PutBE16(&b[50], 23); }, SavedGameFault::GameIndex},
        {"game index -1", [](Bytes &b) { PutBE16(&b[50], 0xFFFF); }, SavedGameFault::GameIndex},
        {"pile of 105 cards", [](Bytes &b) { PutBE16(&b[64], 105); }, SavedGameFault::PileCount},
        {"pile of -1 cards", [](Bytes &b) { PutBE16(&b[64], 0xFFFF); }, SavedGameFault::PileCount},
        {"value 14", [](Bytes &b) { b[172] = 0x0E; }, SavedGameFault::Card},
        {"bit 6 set", [](Bytes &b) { b[172] = 0x41; }, SavedGameFault::Card},
        {"empty slot inside a pile", [](Bytes &b) { b[172] = 0x00; }, SavedGameFault::Card},
        {"a card twice", [](Bytes &b) { b[173] = 0x81; }, SavedGameFault::CardSet},
        {"a card missing", [](Bytes &b) { PutBE16(&b[276], 25); }, SavedGameFault::CardSet},
        {"path without end", [](Bytes &b) { std::memset(&b[5692], 'p', 256); }, SavedGameFault::Path},
    };
    // The CardSet cases pass the checks on single cards and fail on the deck as a whole: 0x81 is a
    // second ace of spades, and a count of 25 cuts off the king of hearts, leaving 51 cards.
    for (const Case &c : cases) {
        Bytes bytes = fixture;
        c.damage(bytes);
        CSavedGame game;
        // The fixture holds index 12, so finding 7 afterwards shows that a refused record has not
        // overwritten the object.
        game.fGameIndex = 7;
        EXPECT_EQ(game.Decode(bytes), c.fault) << c.what;
        EXPECT_TRUE(game.IsNoGame()) << c.what;
        EXPECT_EQ(game.fGameIndex, 7) << c.what;
    }
}

TEST(SavedGameRecord, TakesNoGameWithoutCards)
{
    // A record that says no game is exempt from the full-deck check, so zero cards decode without
    // a fault and the game index survives.
    CSavedGame empty;
    empty.fGameIndex = 3;
    CSavedGame game;
    ASSERT_EQ(game.Decode(Encoded(empty)), SavedGameFault::None);
    EXPECT_TRUE(game.IsNoGame());
    EXPECT_EQ(game.fGameIndex, 3);
}

TEST(SavedGameDeal, TakesTheDealAndLaysItOutAgain)
{
    FakeDeal deal = FakeDeal::Dealt(13, 4);
    deal.name = "FreeCell";
    deal.seed = 123456789;
    deal.fromWinnable = 1;
    deal.cheated = 1;
    deal.cheatCount = 2;
    // The game index is taken from this global, not from the deal, which supplies the name, seed
    // and cheat fields.
    gGameChoice = 0;
    gGameWon = 0;
    gPlayingChallengeGame = 0;

    CSavedGame saved;
    saved.TakeFromDeal(deal);
    EXPECT_STREQ(saved.fName.data(), "FreeCell");
    EXPECT_EQ(saved.fGameIndex, 0);
    EXPECT_EQ(saved.fSeed, 123456789u);
    EXPECT_EQ(saved.fFromWinnableList, 1);
    EXPECT_EQ(saved.fCheated, 1);
    EXPECT_EQ(saved.fCheatCount, 2);
    EXPECT_EQ(saved.fPiles[0].count, 4);
    // The first pile holds four cards, so index 3 is its top: the four of spades, face up.
    EXPECT_EQ(saved.fPiles[0].cards[3], EncodeCardByte(4, 1, true));
    EXPECT_EQ(saved.fPiles[13].count, 0);

    // Through the record and back onto a fresh table of the same game.
    CSavedGame loaded;
    ASSERT_EQ(loaded.Decode(Encoded(saved)), SavedGameFault::None);
    FakeDeal restored;
    // The target needs its piles before the cards arrive; the saved layout does not create them.
    restored.piles.resize(13);
    ASSERT_TRUE(loaded.ApplyToDeal(restored));
    EXPECT_EQ(restored.piles, deal.piles);
    EXPECT_EQ(restored.seed, 123456789u);
    EXPECT_EQ(restored.cheated, 1);
    EXPECT_EQ(restored.cheatCount, 2);
    EXPECT_EQ(restored.restored.size(), 13u);
}

TEST(SavedGameDeal, LeavesATableUntouchedWhenTheSavedPilesDoNotFit)
{
    CSavedGame saved;
    saved.TakeFromDeal(FakeDeal::Dealt(13, 4));
    FakeDeal smaller = FakeDeal::Dealt(8, 2);
    const auto before = smaller.piles;
    // Thirteen filled piles cannot go onto eight. The fit must be settled before the first card
    // moves, or the table would be left half replaced.
    EXPECT_FALSE(saved.ApplyToDeal(smaller));
    EXPECT_EQ(smaller.piles, before);
    EXPECT_TRUE(smaller.restored.empty());
}

// The record in a store, under the player's key.
class SavedGameStore : public ::testing::Test {
protected:
    // The process id in the directory name keeps test runs going on at the same time apart. The
    // link holds pointers to this fixture's store and key, so it must not outlive the test.
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tav-saved-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        ASSERT_EQ(store_.Open((dir_ / "store").c_str(), KPLKeyFile::kOpenWritable, 129, 0), 0);
        TAVRecordLink link;
        link.store = &store_;
        // Hands out the address of the key, which lets WriteFile put a newly drawn key back into
        // it.
        link.savedGameKey = [this] { return &key_; };
        link.findUnusedKey = [this](int32_t type) {
            ++drawn_;
            return type == kSave ? int16_t{77} : int16_t{-1};
        };
        SetRecordLink(link);
    }
    // The link goes first, as it points at the store, and the store is closed before its directory
    // is removed.
    void TearDown() override
    {
        SetRecordLink({});
        store_.Close();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    KPLKeyFile store_;
    // -1 stands for a player without a saved game; the first write replaces it.
    int16_t key_ = -1;
    int drawn_ = 0;
};

TEST_F(SavedGameStore, WritesUnderANewKeyAndLoadsBack)
{
    gGameChoice = 12;
    CSavedGame saved;
    saved.TakeFromDeal(FakeDeal::Dealt(10, 6));
    saved.WriteFile();
    EXPECT_EQ(key_, 77);
    // The second write finds key 77 already set and reuses it, so a key is drawn once for two
    // writes.
    saved.WriteFile();
    EXPECT_EQ(drawn_, 1);

    Bytes stored;
    ASSERT_EQ(store_.ReadAlloc(kSave, 77, stored), 0);
    EXPECT_EQ(stored, Encoded(saved));

    // Set to 1 so that the 0 expected below must come from Load.
    gPlayingChallengeGame = 1;
    CSavedGame loaded;
    loaded.Load();
    EXPECT_EQ(Encoded(loaded), stored);
    EXPECT_EQ(gPlayingChallengeGame, 0);
}

// A challenge in progress outlives the run: its file and type code go into
// the record and come back to the challenge file spec.
TEST_F(SavedGameStore, CarriesTheChallengeFileAcrossARestart)
{
    // The file spec is global, so the last line of the test puts it back for later tests.
    const KPLFileSpec before = gChallengeFileSpec;
    gChallengeFileSpec.SetFileName("/home/ann/Tuesday - Ann's 3rd Game");
    gChallengeFileSpec.SetFileType(CChallengeGame::kFileType);
    gPlayingChallengeGame = 1;
    gGameChoice = 12;
    CSavedGame saved;
    saved.TakeFromDeal(FakeDeal::Dealt(10, 6));
    saved.WriteFile();
    gPlayingChallengeGame = 0;
    const Bytes stored = Encoded(saved);
    EXPECT_EQ(stored[5682], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&stored[5692])), "/home/ann/Tuesday - Ann's 3rd Game");
    // The type code follows the path directly, 5692 + 256 = 5948, with its high byte first.
    EXPECT_EQ(GetBE32(&stored[5948]), 0x5157428Du);

    // A different path here means that the right one can only have come out of the record.
    gChallengeFileSpec = KPLFileSpec{"elsewhere"};
    CSavedGame loaded;
    loaded.Load();
    EXPECT_STREQ(gChallengeFileSpec.GetPath(), "/home/ann/Tuesday - Ann's 3rd Game");
    EXPECT_EQ(gChallengeFileSpec.GetFileType(), 0x5157428Du);
    EXPECT_EQ(loaded.fChallenge, 1);
    EXPECT_EQ(gPlayingChallengeGame, 0) << "the game flow decides whether it goes on";

    // A damaged record leaves the challenge file as it is.
    Bytes damaged = stored;
    damaged.pop_back();
    ASSERT_EQ(store_.Write(kSave, 77, static_cast<int32_t>(damaged.size()), damaged.data()), 0);
    gChallengeFileSpec = KPLFileSpec{"kept"};
    loaded.Load();
    EXPECT_STREQ(gChallengeFileSpec.GetPath(), "kept");
    gChallengeFileSpec = before;
}

TEST_F(SavedGameStore, DiscardsAMissingOrDamagedRecord)
{
    const Bytes fixture = LoadRecordFixture("save.hex");
    struct Case {
        const char *what;
        Bytes record; // empty: no record
        std::vector<int16_t> told; // the error messages shown
    } cases[] = {
        {"no record", {}, {}},
        {"short record", Bytes(fixture.begin(), fixture.end() - 1), {27}},
        {"a card twice", [&] {
             Bytes b = fixture;
             b[173] = 0x81;
             return b;
         }(), {27}},
    };
    for (const Case &c : cases) {
        std::vector<int16_t> errors;
        TAVShellHooks hooks;
        // The hook refers to the local error list, so it is removed at the end of each round.
        hooks.showError = [&](int16_t n) { errors.push_back(n); };
        SetShellHooks(hooks);
        key_ = 5;
        // Clears what an earlier case stored under the same key; without a new write the record is
        // then really missing.
        store_.Delete(kSave, 5);
        if (!c.record.empty()) {
            ASSERT_EQ(store_.Write(kSave, 5, static_cast<int32_t>(c.record.size()), c.record.data()), 0);
        }
        CSavedGame loaded;
        // Filled beforehand to show that Load empties the object when it finds nothing usable.
        // Decode alone would leave the old contents.
        loaded.TakeFromDeal(FakeDeal::Dealt(10, 6));
        loaded.Load();
        EXPECT_TRUE(loaded.IsNoGame()) << c.what;
        EXPECT_EQ(loaded.fPiles[0].count, 0) << c.what;
        EXPECT_EQ(errors, c.told) << c.what;
        SetShellHooks({});
    }
}

TEST_F(SavedGameStore, WithoutAKeyTakesOnlyTheGameChoice)
{
    gGameChoice = 9;
    CSavedGame loaded;
    // With the key still at -1 Load has nothing to read: it takes the index from gGameChoice and
    // must not draw a key, which is left to a write.
    loaded.Load();
    EXPECT_TRUE(loaded.IsNoGame());
    EXPECT_EQ(loaded.fGameIndex, 9);
    EXPECT_EQ(drawn_, 0);
}

} // namespace

// The game objects themselves: a deal saved and restored onto a fresh table.
#include "EngineTestSupport.h"
#include "TAVDeal.h"

namespace {

class SavedGameOfAGame : public enginetest::EngineTest {
protected:
    void SetUp() override
    {
        // The base sets up the engine first, and TearDown goes the other way round, with the base
        // last.
        EngineTest::SetUp();
        dir_ = fs::temp_directory_path() / ("tav-saved-game-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        ASSERT_EQ(store_.Open((dir_ / "store").c_str(), KPLKeyFile::kOpenWritable, 129, 0), 0);
        TAVRecordLink link;
        link.store = &store_;
        link.savedGameKey = [this] { return &key_; };
        link.findUnusedKey = [](int32_t) { return int16_t{3}; };
        SetRecordLink(link);
    }
    void TearDown() override
    {
        SetRecordLink({});
        store_.Close();
        fs::remove_all(dir_);
        // A game left here could be restored by a later test that calls ITheGame(1).
        gSavedGame = CSavedGame{};
        EngineTest::TearDown();
    }

    // The table as text, pile by pile.
    static std::vector<std::string> Table(const CGame &g)
    {
        std::vector<std::string> piles;
        for (int16_t p = 1; p <= g.GetNumberOfPiles(); ++p)
            piles.push_back(enginetest::PileText(g, p));
        return piles;
    }

    fs::path dir_;
    KPLKeyFile store_;
    int16_t key_ = -1;
};

TEST_F(SavedGameOfAGame, AGameRestoresItsTableSeedAndCheats)
{
    for (int game : {0, 1}) {
        // The cast gives both arms of the conditional the common type CGame.
        CGame &dealt = game == 0 ? static_cast<CGame &>(Deal<CFreeCell>(4242)) : Deal<CKlondike>(4242);
        SCOPED_TRACE(dealt.fName);
        gGameChoice = static_cast<int16_t>(game == 0 ? 0 : 12);
        // Makes the table differ from a plain deal of seed 4242, so a fresh deal from the same
        // seed could not pass as a restore.
        dealt.GetPile(1)->FlipTopCard();
        dealt.fCheated = 1;
        dealt.fCheatCount = 2;
        const auto table = Table(dealt);
        ASSERT_EQ(TAVCurrentDeal()->NumPiles(), dealt.GetNumberOfPiles()); // the game object is the deal
        dealt.SaveGame();
        EXPECT_EQ(key_, 3);

        // Emptied so that the game has to come back from the store and not from memory.
        gSavedGame = CSavedGame{};
        gSavedGame.Load();
        ASSERT_FALSE(gSavedGame.IsNoGame());
        EXPECT_STREQ(gSavedGame.fName.data(), dealt.fName);

        std::unique_ptr<CGame> restored;
        if (game == 0)
            restored = std::make_unique<CFreeCell>();
        else
            restored = std::make_unique<CKlondike>();
        // The argument 1 asks for the game in gSavedGame; 0 deals a new one.
        restored->ITheGame(1);
        EXPECT_EQ(Table(*restored), table);
        EXPECT_EQ(restored->fDealSeed, 4242u);
        EXPECT_EQ(restored->fCheated, 1);
        EXPECT_EQ(restored->fCheatCount, 2);
        // Without this the second game would reuse key 3, and the check on key_ would prove
        // nothing.
        key_ = -1;
    }
}

TEST_F(SavedGameOfAGame, ALayoutThatDoesNotFitGivesANewDeal)
{
    CGame &freeCell = Deal<CFreeCell>(77);
    ASSERT_GT(freeCell.GetNumberOfPiles(), 13);
    // Every card on the last pile, past the end of a Klondike table.
    CSavedGame saved;
    // Taken from a real deal so that the record counts as a game; the piles are then replaced by a
    // full, valid deck in an impossible place.
    saved.TakeFromDeal(*TAVCurrentDeal());
    for (auto &pile : saved.fPiles)
        pile = CSavedGame::Pile{};
    saved.fPiles[static_cast<size_t>(freeCell.GetNumberOfPiles() - 1)] = CSavedGame::Pile{52, {}};
    for (int i = 0; i < 52; ++i)
        saved.fPiles[static_cast<size_t>(freeCell.GetNumberOfPiles() - 1)].cards[static_cast<size_t>(i)] =
            EncodeCardByte(static_cast<int16_t>(i % 13 + 1), static_cast<int16_t>(i / 13 + 1), true);
    gSavedGame = saved;

    CKlondike klondike;
    SetRandSeed(77);
    klondike.ITheGame(1);
    EXPECT_EQ(enginetest::CardsOnTable(klondike), 52);
    // Klondike's seven columns take 1 + 2 + ... + 7 = 28 cards, and 52 - 28 = 24.
    EXPECT_EQ(klondike.GetPile(1)->GetNumberOfCards(), 24); // dealt afresh: the stock holds the rest
}

// "No Game" means that nothing is saved, whatever its piles hold: a restore
// deals afresh, as a new game from the same seed does.
TEST_F(SavedGameOfAGame, NoGameRestoresAsANewDeal)
{
    // 52 is the telling case: the pile holds a complete deck that could be laid out, and still
    // must not be.
    for (const int cards : {0, 12, 52}) {
        for (const bool klondike : {false, true}) {
            SCOPED_TRACE(std::to_string(cards) + (klondike ? " cards, Klondike" : " cards, FreeCell"));
            CSavedGame saved;
            ASSERT_TRUE(saved.IsNoGame());
            saved.fPiles[1].count = static_cast<int16_t>(cards);
            for (int i = 0; i < cards; ++i)
                saved.fPiles[1].cards[static_cast<size_t>(i)] =
                    EncodeCardByte(static_cast<int16_t>(i % 13 + 1), static_cast<int16_t>(i / 13 + 1), true);
            gSavedGame = saved;
            const auto make = [klondike]() -> std::unique_ptr<CGame> {
                if (klondike)
                    return std::make_unique<CKlondike>();
                return std::make_unique<CFreeCell>();
            };
            const std::unique_ptr<CGame> restored = make(), dealt = make();
            SetRandSeed(91);
            restored->ITheGame(1);
            // Seeded again before the second deal, so both games draw the same numbers and equal
            // tables mean the same dealing path.
            SetRandSeed(91);
            dealt->ITheGame(0);
            EXPECT_EQ(enginetest::CardsOnTable(*restored), 52);
            EXPECT_EQ(Table(*restored), Table(*dealt));
        }
    }
}

} // namespace
