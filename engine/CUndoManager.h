#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class KPLKeyFile;

// One recorded move. A negative fFrom -p marks a whole-pile flip from pile p.
class CUndo {
public:
    void IUndo(int16_t from, int16_t fromIndex, int16_t to, int16_t toIndex, int32_t flip,
               int32_t force);
    // Replays the entry backwards; 1 when the entry before it must be undone too.
    uint8_t DoUndo();

    int16_t fFrom = 0;
    int16_t fTo = 0;
    int16_t fFromIndex = 0; // the (first) moved card in the source pile
    int16_t fToIndex = 0;   // the number the (first) moved card got in the destination
    uint32_t fReserved = 0;
    int32_t fFlip = 0;      // the moved card turns over
    int32_t fForce = 0;     // follows from the move before it
};

// The move history of the deal: every move, undone and redone on request, and
// stored as the records 'undh' (header) and 'undm' (entries).
class CUndoManager {
public:
    static constexpr int kEntryBytes = 20;
    static constexpr int kHeaderBytes = 10;
    static constexpr int kMaxCapacity = 32767;

    CUndoManager();
    CUndoManager(const CUndoManager &) = delete;
    CUndoManager &operator=(const CUndoManager &) = delete;

    void CommonInit();
    void IUndoManager();
    // Grows the array by 512 entries; false when it cannot grow.
    bool IncreaseArraySize();
    void AddMove(int16_t from, int16_t fromIndex, int16_t to, int16_t toIndex, int32_t flip);
    void AddForceMove(int16_t from, int16_t fromIndex, int16_t to, int16_t toIndex, int32_t flip);
    void Undo();
    void Redo();
    uint8_t DoRedo(int16_t position);
    void FixMenu();
    int32_t IsThisAForceMove(int16_t position) const;
    void ResetUndoPointer();

    // The stored records: 'undh' is 10 bytes, 'undm' (moves + 1) x 20 bytes,
    // all big-endian. Saving first notes whether a card was moved.
    void SaveUndoRecords(std::vector<uint8_t> &header, std::vector<uint8_t> &moves);
    // Takes a history from its records; a record that does not hold together
    // (sizes, positions, pile numbers up to numPiles) leaves an empty history.
    bool LoadUndoRecords(std::span<const uint8_t> header, std::span<const uint8_t> moves,
                         int16_t numPiles);

    // Writes 'undh' and 'undm' with the id undoKey, first taking a free id when
    // it is -1; 0 or the store's error code.
    int32_t SaveUndo(KPLKeyFile &file, int16_t &undoKey);
    // Reads the history stored with undoKey (-1: none yet) for a game of
    // numPiles piles; anything missing or damaged leaves an empty history.
    void Load(KPLKeyFile &file, int16_t undoKey, int16_t numPiles);

    // The player's counter of undos in this deal; null counts into the manager.
    void SetUndoCounter(uint32_t *counter) { fUndoCounter = counter ? counter : &fOwnUndoCounter; }
    uint32_t UndosThisGame() const { return *fUndoCounter; }

    int16_t GetNumMoves() const { return fNumMoves; }
    int16_t GetCurrent() const { return fCurrent; }
    int16_t GetCapacity() const { return fCapacity; }
    const CUndo &GetEntry(int16_t position) const { return fMoves[position]; }

    uint32_t fMovedACard = 0;
    int16_t fNumMoves = 0;
    int16_t fCurrent = 0;     // entries 1 to fCurrent are done
    int16_t fCapacity = 0;    // usable entries 1 to fCapacity
    int16_t fAutoplayAtDeal = 1;

private:
    bool Record(int position, int16_t from, int16_t fromIndex, int16_t to, int16_t toIndex,
                int32_t flip, int32_t force);
    // Whether the entry can be replayed on the current game's table.
    bool FitsForUndo(const CUndo &entry) const;
    bool FitsForRedo(const CUndo &entry) const;
    void DropHistory();

    std::vector<CUndo> fMoves; // fCapacity + 1 entries; entry 0 unused
    uint32_t fOwnUndoCounter = 0;
    uint32_t *fUndoCounter = &fOwnUndoCounter;
};

extern CUndoManager gUndoManager;
