#pragma once
#include <array>
#include <cstdint>

// What is highlighted on the table: every playable card, or every face-up card
// of a rank or a suit, with the hilite kind of each.
class CCardList {
public:
    static constexpr int16_t kMaxEntries = 104;
    static constexpr int16_t kAllMoves = 666;

    struct Entry {
        int16_t card;
        int16_t pile;
    };

    void ICardList();
    void ClearEntries();
    void AddEntry(int16_t pile, int16_t card, int16_t kind);
    void HiliteEm();
    void UnhiliteEm();
    int16_t GetHiliteNumber() const { return fHiliteNumber; }
    // 0 nothing, 1 to 13 a rank, -1 to -4 a suit, 666 every playable card.
    void SetHiliteNumber(int16_t n);
    bool AreMovesHilited() const { return fNumEntries > 0; }
    void Idle();

    char fKey = ' ';
    int16_t fHiliteNumber = 0;
    int16_t fNumEntries = 0;
    std::array<Entry, kMaxEntries> fEntries{};
    std::array<int16_t, kMaxEntries> fKinds{};
};

extern CCardList gTheCardList;

// The rank (1 to 13) or negated suit (-1 to -4) a typed character asks for; 0 for others.
int16_t GetValueFromKey(char key);
