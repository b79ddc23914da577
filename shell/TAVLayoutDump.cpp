/*
 * Renders the current game, its piles, their cards and the menu items as plain text and puts that
 * text in a file named by an environment variable. Layout builds the whole text afresh on each
 * call, and WriteLayoutIfAsked compares it with the last text that reached the file, so an
 * unchanged table costs no disk access. It only reads the engine's globals and needs gGame to
 * exist.
 */
#include "TAVLayoutDump.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CGame.h"
#include "CPile.h"
#include "CUndoManager.h"
#include "TAVGlobals.h"
#include "TAVMenu.h"

namespace {

void Append(std::string &out, const KPLRect &r)
{
    out += ' ' + std::to_string(r.left) + ' ' + std::to_string(r.top) + ' ' + std::to_string(r.right) + ' ' +
           std::to_string(r.bottom);
}

std::string Layout()
{
    std::string out = "table " + std::to_string(gWindowWidth) + ' ' + std::to_string(gWindowHeight) + " game " +
                      std::to_string(gGameChoice) + " seed " + std::to_string(gGame->fDealSeed) + " moves " +
                      std::to_string(gUndoManager.GetNumMoves()) + " current " +
                      std::to_string(gUndoManager.GetCurrent()) + " undo " + std::to_string(gCanDoUndo != 0) +
                      " redo " + std::to_string(gCanDoRedo != 0) + '\n';
    for (int16_t p = 1; p <= gGame->GetNumberOfPiles(); ++p) {
        const CPile *pile = gGame->GetPile(p);
        // Slot 1 is asked for even when the pile has no cards, so an empty pile still reports
        // where it lies.
        out += "pile " + std::to_string(p) + ' ' + std::to_string(pile->GetNumberOfCards());
        Append(out, pile->CardRect(1));
        out += '\n';
        for (int16_t c = 1; c <= pile->GetNumberOfCards(); ++c) {
            const CCard *card = pile->GetCard(c);
            out += "card " + std::to_string(p) + ' ' + std::to_string(c) + ' ' + std::to_string(card->fValue) + ' ' +
                   std::to_string(card->fSuit) + ' ' + std::to_string(card->fFaceUp != 0);
            Append(out, pile->CardRect(c));
            out += '\n';
        }
    }
    // Tries each number as a lookup key and skips the gaps; the command rows end at 503, well
    // inside the range.
    for (long key = 0; key < 600; ++key)
        if (gTAVMenu.HasItem(key))
            out += "menu " + std::to_string(key) + ' ' + std::to_string(gTAVMenu.IsEnabled(key)) + ' ' +
                   std::to_string(gTAVMenu.IsChecked(key)) + '\n';
    return out;
}

} // namespace

void WriteLayoutIfAsked()
{
    // Read once, on the first call; changing the variable later has no effect.
    static const char *path = std::getenv("TAV_LAYOUT_FILE");
    static std::string last;
    if (!path || !*path || !gGame)
        return;
    std::string now = Layout();
    if (now == last)
        return;
    const std::string temporary = std::string(path) + ".new";
    FILE *f = std::fopen(temporary.c_str(), "w");
    if (!f)
        return;
    // A short write is only remembered here so that fclose still runs. `last` changes only after
    // the rename succeeds, so a failed attempt is repeated at the next call.
    const bool written = std::fwrite(now.data(), 1, now.size(), f) == now.size();
    if (std::fclose(f) == 0 && written && std::rename(temporary.c_str(), path) == 0)
        last = std::move(now);
}
