// Writes the seed inputs that the project's own code makes: the record
// fixtures as bytes, an undo history and a saved game of real deals, a
// winnable list, a short sample, and stores holding all of them.
//
//   fuzz_seeds <directory>      one folder per fuzz target inside it
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "CSavedGame.h"
#include "CUndoManager.h"
#include "CWinnableGames.h"
#include "HeadlessGame.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "RecordFixture.h"
#include "TAVBGInfoRecord.h"
#include "TAVDeal.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Set once in main, before the first Write or Store, which both build their paths from it.
fs::path gOut;

void Write(const std::string &target, const std::string &name, const Bytes &bytes)
{
    fs::create_directories(gOut / target);
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read straight after.
    std::ofstream(gOut / target / name, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct History {
    Bytes header, moves;
    Bytes save;
};

// A few moves of a dealt game, the history as stored and the deal saved.
History Play(bool klondike)
{
    // The fixed seed deals the same cards on every run. The game must stay alive until the deal is
    // saved below, as its destructor empties the card list and clears gGame.
    fuzzinput::Game game(klondike, 4242);
    CGame &g = game.Get();
    if (klondike)
        for (int i = 0; i < 10; ++i)
            g.FlipDeck(0);
    // Piles and cards count from 1, so a pile's card count is also the index of its last card;
    // empty piles have none to click.
    for (int16_t p = 1; p <= g.GetNumberOfPiles(); ++p)
        if (g.GetPile(p)->GetNumberOfCards() > 0)
            g.DoubleClick(p, g.GetPile(p)->GetNumberOfCards());
    // One step back before saving, so that the stored history has been through an undo as well as
    // moves.
    gUndoManager.Undo();
    History h;
    gUndoManager.SaveUndoRecords(h.header, h.moves);
    CSavedGame saved;
    gGameChoice = klondike ? 12 : 0;
    saved.TakeFromDeal(*TAVCurrentDeal());
    // The span has a fixed extent, so the vector must have exactly the record's size before Encode
    // writes into it.
    h.save.resize(CSavedGame::kRecordSize);
    saved.Encode(std::span<uint8_t, CSavedGame::kRecordSize>(h.save.data(), h.save.size()));
    return h;
}

// Half a second of a quiet tone, 22050 Hz mono 16-bit.
Bytes Tone()
{
    constexpr uint32_t kRate = 22050, kFrames = kRate / 2;
    Bytes out;
    // Writes the low byte first, as WAV files need: put(22050, 4) gives 22 56 00 00 in hex.
    const auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    for (char c : std::string("RIFF"))
        out.push_back(static_cast<uint8_t>(c));
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header, then two bytes a frame. With 11025 frames that is 36 + 22050 = 22086.
    put(36 + kFrames * 2, 4);
    for (char c : std::string("WAVEfmt "))
        out.push_back(static_cast<uint8_t>(c));
    // In order: chunk length 16, PCM, one channel, frames per second, bytes per second, bytes per
    // frame, bits per sample.
    put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(kRate * 2, 4), put(2, 2), put(16, 2);
    for (char c : std::string("data"))
        out.push_back(static_cast<uint8_t>(c));
    put(kFrames * 2, 4);
    // The sample goes through int16_t and then uint16_t, so a negative one keeps its two's
    // complement bits: -1 is stored as ff ff.
    for (uint32_t i = 0; i < kFrames; ++i)
        put(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(2 * std::numbers::pi * 440 * i / kRate))), 2);
    return out;
}

// A file that cannot be opened gives an empty result, not an error.
Bytes ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only points at the bytes, so the vectors must outlive the call to Store.
struct Record {
    uint32_t type;
    int16_t id;
    const Bytes *bytes;
};

// A store holding the records, written by the store itself; `dead` first
// writes and deletes a record, so the file carries a free slot.
void Store(const std::string &name, const std::vector<Record> &records, bool dead)
{
    const fs::path path = gOut / "store.tmp";
    // Clears a leftover from an earlier run, whose records would otherwise end up in the new seed.
    fs::remove(path);
    {
        // The inner block destroys the store before the file is read back below.
        KPLKeyFile store;
        if (store.Open(path.c_str(), KPLKeyFile::kOpenWritable, 0, 0) != 0)
            std::abort();
        if (dead) {
            // The filler is written and deleted ahead of the real records, so they are added to a
            // store that already has a freed slot.
            const Bytes filler(300, 0x5a);
            store.Write(static_cast<int32_t>(KPLTypeCode("dead")), 1, 300, filler.data());
            store.Delete(static_cast<int32_t>(KPLTypeCode("dead")), 1);
        }
        for (const Record &r : records)
            if (store.Write(static_cast<int32_t>(r.type), r.id,
                            static_cast<int32_t>(r.bytes->size()), r.bytes->data()) != 0)
                std::abort();
    }
    Write("store", name, ReadFile(path));
    fs::remove(path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    gOut = argv[1];
    // Sets the card sizes and switches that a deal relies on, so it comes before the first Play.
    fuzzinput::HeadlessEngine();

    const Bytes save = LoadRecordFixture("save.hex"), pref = LoadRecordFixture("pref.hex"),
                plyr = LoadRecordFixture("plyr.hex");
    Write("save", "fixture", save);
    Write("pref", "fixture", pref);
    Write("plyr", "fixture", plyr);
    Write("chal", "fixture", LoadRecordFixture("chal.hex"));
    {
        // Two entries, with the count byte the target reads first.
        std::vector<std::unique_ptr<BGInfo>> list;
        for (const char *name : {"Felt", "Ocean"}) {
            auto info = std::make_unique<BGInfo>();
            // Taken before the push, so Felt gets 0 and Ocean gets 1.
            info->fFileIndex = static_cast<int16_t>(list.size());
            info->fResID = 10001;
            std::strncpy(info->fBGName, name, sizeof info->fBGName - 1);
            info->fKind = 2;
            list.push_back(std::move(info));
        }
        Bytes input{2};
        const Bytes record = EncodeBGInfoList(list);
        input.insert(input.end(), record.begin(), record.end());
        Write("bginfo", "two", input);
    }

    const History klondike = Play(true), freecell = Play(false);
    Write("save", "klondike", klondike.save);
    Write("save", "freecell", freecell.save);
    for (const auto &[name, h, game] : {std::tuple{"klondike", &klondike, 1}, std::tuple{"freecell", &freecell, 0}}) {
        // Bit 0 names the game and the bits above it hold the header size less 3, which tells
        // where the header ends and the moves begin. A Klondike header of 13 bytes would give (10
        // << 1) | 1 = 21.
        Bytes input{static_cast<uint8_t>(game | ((h->header.size() - 3) << 1))};
        input.insert(input.end(), h->header.begin(), h->header.end());
        input.insert(input.end(), h->moves.begin(), h->moves.end());
        Write("undo", name, input);
    }

    CWinnableList list;
    // The leading 5 matches the five values after it, the last being the largest that 32 bits
    // hold.
    list.FromText("5 1a2b 3c4d 12345678 9 ffffffff");
    const Bytes wins = list.Encode();
    Write("wins", "list", wins);
    Write("wav", "tone.wav", Tone());

    const uint32_t kPref = KPLTypeCode("pref"), kWins = KPLTypeCode("Wins"), kPlyr = KPLTypeCode("plyr"),
                   kSave = KPLTypeCode("save"), kUndh = KPLTypeCode("undh"), kUndm = KPLTypeCode("undm");
    // The player, saved game and both undo records share id 3, and all but the player come from
    // the same Klondike deal.
    Store("records", {{kPref, 0, &pref}, {kWins, 0, &wins}, {kWins, 12, &wins}, {kPlyr, 3, &plyr},
                      {kSave, 3, &klondike.save}, {kUndh, 3, &klondike.header}, {kUndm, 3, &klondike.moves}},
          false);
    Store("small", {{kWins, 0, &wins}, {kWins, 22, &wins}, {kUndh, 9, &freecell.header}}, true);
    return 0;
}
