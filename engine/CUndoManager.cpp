/*
 * Records card moves in a list, replays them backwards or forwards, and stores the list between
 * runs. Entries count from 1; fCurrent is the last one applied to the table, and those from
 * fCurrent + 1 to fNumMoves can be redone. AddMove and AddForceMove write through Record, while
 * Undo and Redo check an entry against the table before moving cards through gGame, and follow
 * chained entries in one call. SaveUndo and Load carry the list to and from two records under one
 * key. fUndoCounter must point to a counter before Undo, Redo or ResetUndoPointer runs.
 */
#include "CUndoManager.h"

#include <algorithm>

#include "CGame.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "KPLUtilities.h"
#include "TAVCounters.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"
#include "TAVRecordTypes.h"

CUndoManager gUndoManager;

namespace {
// Entry 0 of 'undm' carries whether autoplay ran when the deal was made; files
// written before it held zeros there, which leave the flag at its default.
constexpr uint32_t kDealFlagTag = KPLTypeCode("deal");

int16_t StockKind(int16_t from, int16_t to, int16_t otherKind)
{
    return (from == 1 || to == 1) ? static_cast<int16_t>(kMoveStock) : otherKind;
}
} // namespace

// A negative from marks the turning over of a whole pile: -3 stands for pile 3, and replay then
// ignores both indexes.
void CUndo::IUndo(int16_t from, int16_t fromIndex, int16_t to, int16_t toIndex, int32_t flip,
                  int32_t force)
{
    fFrom = from;
    fFromIndex = fromIndex;
    fTo = to;
    fToIndex = toIndex;
    fReserved = 0;
    fFlip = flip;
    fForce = force;
}

// Returns 1 when the entry before this one has to be undone in the same call: for a forced entry,
// and for a single card whose source and target pile are the same.
uint8_t CUndo::DoUndo()
{
    if (fFrom < 0) {
        // The piles are swapped against DoRedo: an entry from -3 to 1 is redone as FlipPile(3, 1)
        // and undone as FlipPile(1, 3).
        gGame->FlipPile(fTo, static_cast<int16_t>(-fFrom));
        return fForce ? 1 : 0;
    }
    CPile *dst = gGame->GetPile(fTo);
    KPLRect rect = dst->CardRect(fToIndex);
    int16_t kind = StockKind(fFrom, fTo, kMoveUndo);
    // fToIndex is where the moved run begins on the target pile. If it equals the card count, one
    // card goes back; if not, all from there to the top do, and the rectangle has to span them.
    if (fToIndex == dst->GetNumberOfCards()) {
        gGame->MoveCard(gVelocity, &rect, fTo, fToIndex, fFrom, fFlip ? 1 : 0, kind);
        return (fForce || fFrom == fTo) ? 1 : 0;
    }
    rect = RectUnion(rect, dst->CardRect(dst->GetNumberOfCards()));
    gGame->MoveSequenceOfCards(gVelocity, &rect, fTo, fToIndex, fFrom, kind);
    return fForce ? 1 : 0;
}

CUndoManager::CUndoManager()
{
    CommonInit();
}

void CUndoManager::CommonInit()
{
    gMovedACard = 0;
    gDoingUndo = 0;
    gCanDoUndo = 0;
    gCanDoRedo = 0;
    fMovedACard = 0;
    fNumMoves = 0;
    fCurrent = 0;
    fAutoplayAtDeal = 1;
    fMoves.clear();
    // Set one step below the wanted size, so that the growth makes the first capacity 511 + 512 =
    // 1023, unless kMaxCapacity is lower.
    fCapacity = 511;
    IncreaseArraySize();
}

void CUndoManager::IUndoManager()
{
    CommonInit();
    if (GetShellHooks().fixEditMenu)
        GetShellHooks().fixEditMenu();
}

// The list holds one entry more than the capacity, since entry 0 is no move. Growing may relocate
// fMoves, so a reference to an entry must not be used after it.
bool CUndoManager::IncreaseArraySize()
{
    VDebugStr("Going to increase Undo array size!");
    int capacity = std::min(fCapacity + 512, kMaxCapacity);
    if (capacity <= fCapacity) {
        Beep();
        VDebugStr("Couldn't increase undo buffer size.");
        return false;
    }
    fMoves.resize(static_cast<size_t>(capacity) + 1);
    fCapacity = static_cast<int16_t>(capacity);
    return true;
}

// The written position becomes the last entry, so whatever could be redone beyond it is given up.
// False comes only from a failed growth and leaves the recorded moves as they were.
bool CUndoManager::Record(int position, int16_t from, int16_t fromIndex, int16_t to,
                          int16_t toIndex, int32_t flip, int32_t force)
{
    if (position > fCapacity && !IncreaseArraySize())
        return false;
    fMoves[position].IUndo(from, fromIndex, to, toIndex, flip, force);
    fNumMoves = static_cast<int16_t>(position);
    fCurrent = static_cast<int16_t>(position);
    FixMenu();
    return true;
}

void CUndoManager::AddMove(int16_t from, int16_t fromIndex, int16_t to, int16_t toIndex,
                           int32_t flip)
{
    // With 8 entries and fCurrent at 5, the new move goes to 6, and the old 6 to 8 can no longer
    // be redone.
    if (!Record(fCurrent + 1, from, fromIndex, to, toIndex, flip, 0)) {
        VDebugStr("Ran out of Undo space.");
        gCanDoUndo = 0;
        gCanDoRedo = 0;
        if (GetShellHooks().fixEditMenu)
            GetShellHooks().fixEditMenu();
    }
}

// Appended after the last entry rather than after fCurrent. The force flag ties it to the entry
// before, so that one undo takes back both.
void CUndoManager::AddForceMove(int16_t from, int16_t fromIndex, int16_t to, int16_t toIndex,
                                int32_t flip)
{
    if (!Record(fNumMoves + 1, from, fromIndex, to, toIndex, flip, 1))
        VDebugStr("Out of space while adding a 'force' move. This is bad.");
}

namespace {
// Whether the run of `source` from card `index` up can be moved onto `target`
// (a whole-pile flip only needs both piles to exist).
bool RunFits(const CUndo &e, int16_t source, int16_t index, int16_t target)
{
    if (!gGame)
        return false;
    const int piles = gGame->GetNumberOfPiles();
    auto validPile = [piles](int p) { return p >= 1 && p <= piles; };
    if (e.fFrom < 0)
        return validPile(-e.fFrom) && validPile(e.fTo);
    if (!validPile(e.fFrom) || !validPile(e.fTo))
        return false;
    const CPile *src = gGame->GetPile(source);
    const CPile *dst = gGame->GetPile(target);
    // A pile of 7 cards with index 5 has a run of 3; an index past the top card gives less than 1
    // and is refused.
    const int run = src->GetNumberOfCards() - index + 1;
    if (index < 1 || run < 1)
        return false;
    // A move within one pile needs no room. Otherwise a run of 3 cannot join 11 cards on a pile
    // that holds 13.
    return e.fFrom == e.fTo || dst->GetNumberOfCards() + run <= dst->GetMaxCards();
}
} // namespace

bool CUndoManager::FitsForUndo(const CUndo &e) const
{
    return RunFits(e, e.fTo, e.fToIndex, e.fFrom);
}

bool CUndoManager::FitsForRedo(const CUndo &e) const
{
    return RunFits(e, e.fFrom, e.fFromIndex, e.fTo);
}

void CUndoManager::DropHistory()
{
    VDebugStr("The move history does not match the table; it is cleared.");
    fNumMoves = 0;
    fCurrent = 0;
    FixMenu();
}

void CUndoManager::Undo()
{
    for (;;) {
        AddSaturating(*fUndoCounter, 1);
        gDoingUndo = 1;
        uint8_t again = 0;
        if (fNumMoves > 0 && fCurrent >= 1 && fCurrent <= fNumMoves) {
            // Checked before any card moves; a mismatch here clears the whole history, redo part
            // included.
            if (!FitsForUndo(fMoves[fCurrent])) {
                DropHistory();
                gDoingUndo = 0;
                return;
            }
            again = fMoves[fCurrent].DoUndo();
            --fCurrent;
            FixMenu();
        } else {
            VDebugStr("too many undo's");
        }
        gDoingUndo = 0;
        // Entry 1 always starts a chain: never replay entry 0.
        if (!again || fCurrent < 1)
            return;
    }
}

void CUndoManager::Redo()
{
    for (;;) {
        if (fCurrent >= fNumMoves)
            break;
        AddSaturating(*fUndoCounter, -1);
        gDoingUndo = 1;
        int position = fCurrent + 1;
        if (!FitsForRedo(fMoves[position])) {
            // The table is not where the history says: what follows cannot be replayed.
            VDebugStr("Redo entry %d does not match the table; dropped.", position);
            // Unlike in Undo, only the entries ahead are dropped; those up to fCurrent can still
            // be undone.
            fNumMoves = fCurrent;
            break;
        }
        fCurrent = static_cast<int16_t>(position);
        if (!DoRedo(fCurrent))
            break;
    }
    gCanDoUndo = fCurrent > 0;
    gCanDoRedo = fCurrent < fNumMoves;
    if (GetShellHooks().fixEditMenu)
        GetShellHooks().fixEditMenu();
    gDoingUndo = 0;
}

uint8_t CUndoManager::DoRedo(int16_t position)
{
    const CUndo &e = fMoves[position];
    if (e.fFrom < 0) {
        gGame->FlipPile(static_cast<int16_t>(-e.fFrom), e.fTo);
        return 0;
    }
    CPile *src = gGame->GetPile(e.fFrom);
    KPLRect rect = src->CardRect(e.fFromIndex);
    int16_t kind = StockKind(e.fFrom, e.fTo, kMoveRedo);
    if (e.fFromIndex == src->GetNumberOfCards()) {
        gGame->MoveCard(gVelocity, &rect, e.fFrom, e.fFromIndex, e.fTo, e.fFlip ? 1 : 0, kind);
    } else {
        rect = RectUnion(rect, src->CardRect(src->GetNumberOfCards()));
        gGame->MoveSequenceOfCards(gVelocity, &rect, e.fFrom, e.fFromIndex, e.fTo, kind);
    }
    // The force flag sits on the later entry of a pair, so redo looks one ahead where DoUndo looks
    // at the entry itself.
    return (position < fNumMoves && fMoves[position + 1].fForce) ? 1 : 0;
}

void CUndoManager::FixMenu()
{
    gCanDoUndo = fCurrent > 0;
    gCanDoRedo = fCurrent < fNumMoves;
    if (GetShellHooks().fixEditMenu)
        GetShellHooks().fixEditMenu();
}

int32_t CUndoManager::IsThisAForceMove(int16_t position) const
{
    if (position < 1 || position > fNumMoves)
        return 0;
    return fMoves[position].fForce;
}

// Counts all applied moves as undone at once, 12 of them adding 12, and returns to the start of
// the list. The entries stay and can be redone.
void CUndoManager::ResetUndoPointer()
{
    AddSaturating(*fUndoCounter, fCurrent);
    gDoingUndo = 1;
    fCurrent = 0;
    // The recorded moves follow an autoplay made at the deal, so it has to be repeated before they
    // fit the table. The setting was off on entry, so it is put back to 0 afterwards.
    if (fNumMoves > 0 && !gAutoPlayUpOn && fAutoplayAtDeal == 1 && gGame) {
        VDebugStr("Autoplay was on during the original Deal. Now it is off. So we will force an "
                  "AutoPlay right now.");
        gDoingDeal = 1;
        gAutoPlayUpOn = 1;
        gGame->SmartAutoPlay();
        gDoingDeal = 0;
        gAutoPlayUpOn = 0;
    }
    gDoingUndo = 0;
}

void CUndoManager::SaveUndoRecords(std::vector<uint8_t> &header, std::vector<uint8_t> &moves)
{
    fMovedACard = gMovedACard ? 1 : 0;
    header.assign(kHeaderBytes, 0);
    PutBE32(&header[0], fMovedACard);
    PutBE16(&header[4], static_cast<uint16_t>(fNumMoves));
    PutBE16(&header[6], static_cast<uint16_t>(fCurrent));
    PutBE16(&header[8], static_cast<uint16_t>(fCapacity));

    // Entries are stored as from, to, fromIndex, toIndex, which is not the order of IUndo's
    // arguments; LoadUndoRecords swaps them back. Entry 0 is written even when there are no moves.
    moves.assign(static_cast<size_t>(fNumMoves + 1) * kEntryBytes, 0);
    PutBE32(&moves[8], kDealFlagTag);
    PutBE32(&moves[12], fAutoplayAtDeal ? 1 : 0);
    for (int i = 1; i <= fNumMoves; ++i) {
        uint8_t *p = &moves[static_cast<size_t>(i) * kEntryBytes];
        const CUndo &e = fMoves[i];
        PutBE16(p + 0, static_cast<uint16_t>(e.fFrom));
        PutBE16(p + 2, static_cast<uint16_t>(e.fTo));
        PutBE16(p + 4, static_cast<uint16_t>(e.fFromIndex));
        PutBE16(p + 6, static_cast<uint16_t>(e.fToIndex));
        PutBE32(p + 8, 0);
        PutBE32(p + 12, static_cast<uint32_t>(e.fFlip));
        PutBE32(p + 16, static_cast<uint32_t>(e.fForce));
    }
}

bool CUndoManager::LoadUndoRecords(std::span<const uint8_t> header, std::span<const uint8_t> moves,
                                   int16_t numPiles)
{
    // Starting from an empty history lets each refusal below simply return.
    IUndoManager();
    if (header.size() != kHeaderBytes) {
        VDebugStr("Bad undh size %zu - starting with no history.", header.size());
        return false;
    }
    const uint32_t movedACard = GetBE32(&header[0]) ? 1 : 0;
    const int numMoves = static_cast<int16_t>(GetBE16(&header[4]));
    const int current = static_cast<int16_t>(GetBE16(&header[6]));
    int capacity = static_cast<int16_t>(GetBE16(&header[8]));
    // Taken over before the remaining checks, so it holds even when the moves are then refused.
    gMovedACard = static_cast<uint8_t>(movedACard);

    // The numbers were read as signed, so a stored 0xFFFF is -1 and fails here.
    if (!(0 <= current && current <= numMoves && numMoves <= capacity)) {
        VDebugStr("Bad undh positions %d, %d, %d - starting with no history.", current, numMoves,
                  capacity);
        return false;
    }
    const size_t needed = static_cast<size_t>(numMoves + 1) * kEntryBytes;
    if (moves.size() < needed) {
        VDebugStr("Bad undm size %zu for %d moves - starting with no history.", moves.size(),
                  numMoves);
        return false;
    }
    if (moves.size() > static_cast<size_t>(capacity) * kEntryBytes) {
        VDebugStr("Bad undm size - adjusting it.");
        // Rounded up to whole entries: 230 bytes give 249 / 20 = 12.
        capacity = static_cast<int>(std::min<size_t>((moves.size() + 19) / 20, kMaxCapacity));
    }

    // Filled aside and moved into fMoves only after the last entry has passed, so a bad one leaves
    // the list empty.
    std::vector<CUndo> entries(static_cast<size_t>(capacity) + 1);
    auto validPile = [numPiles](int p) { return p >= 1 && p <= numPiles; };
    // Only the slot range is tested here; whether cards lie there is left to RunFits at replay.
    auto validIndex = [](int i) { return i >= 1 && i <= CPile::kMaxSlots; };
    for (int i = 1; i <= numMoves; ++i) {
        const uint8_t *p = &moves[static_cast<size_t>(i) * kEntryBytes];
        CUndo &e = entries[i];
        e.IUndo(static_cast<int16_t>(GetBE16(p + 0)), static_cast<int16_t>(GetBE16(p + 4)),
                static_cast<int16_t>(GetBE16(p + 2)), static_cast<int16_t>(GetBE16(p + 6)),
                GetBE32(p + 12) ? 1 : 0, GetBE32(p + 16) ? 1 : 0);
        // A pile turned over onto itself would never empty.
        bool ok = e.fFrom < 0 ? validPile(-e.fFrom) && validPile(e.fTo) && -e.fFrom != e.fTo
                              : validPile(e.fFrom) && validPile(e.fTo) &&
                                    validIndex(e.fFromIndex) && validIndex(e.fToIndex);
        if (!ok) {
            VDebugStr("Bad undm entry %d - starting with no history.", i);
            return false;
        }
    }

    fMoves = std::move(entries);
    fCapacity = static_cast<int16_t>(capacity);
    fNumMoves = static_cast<int16_t>(numMoves);
    fCurrent = static_cast<int16_t>(current);
    fMovedACard = movedACard;
    if (GetBE32(&moves[8]) == kDealFlagTag)
        fAutoplayAtDeal = GetBE32(&moves[12]) ? 1 : 0;
    gDoingUndo = 0;
    FixMenu();
    gMovedACard = static_cast<uint8_t>(fMovedACard);
    return true;
}

int32_t CUndoManager::SaveUndo(KPLKeyFile &file, int16_t &undoKey)
{
    std::vector<uint8_t> header, moves;
    SaveUndoRecords(header, moves);
    // Both records share this key, and a newly drawn number goes back to the caller through the
    // reference.
    if (undoKey == -1) {
        int32_t err = file.GetUnusedID(kUndhType, &undoKey);
        if (err != 0) {
            VDebugStr("Error in CUndoManager::SaveUndo - Error #%d", err);
            return err;
        }
    }
    int32_t err = file.Write(kUndhType, undoKey, static_cast<int32_t>(header.size()), header.data());
    if (err != 0) {
        VDebugStr("Error in CUndoManager::SaveUndo - Error #%d", err);
        return err;
    }
    err = file.Write(kUndmType, undoKey, static_cast<int32_t>(moves.size()), moves.data());
    if (err != 0)
        VDebugStr("Error saving moves in SaveUndo - Error #%d", err);
    return err;
}

void CUndoManager::Load(KPLKeyFile &file, int16_t undoKey, int16_t numPiles)
{
    IUndoManager();
    if (undoKey == -1) {
        VDebugStr("Player has no undo header information yet");
        return;
    }
    std::vector<uint8_t> header, moves;
    int32_t err = file.ReadAlloc(kUndhType, undoKey, header);
    if (err != 0) {
        VDebugStr("Error loading Undo Header in CUndoManager::Load - Error #%d", err);
        return;
    }
    err = file.ReadAlloc(kUndmType, undoKey, moves);
    if (err != 0)
        VDebugStr("Error loading moves in CUndoManager::Load - Error #%d", err);
    // Called even after a failed read of the moves: the moved flag is still taken from the header,
    // and an empty buffer is refused because entry 0 needs room.
    LoadUndoRecords(header, moves, numPiles);
}
