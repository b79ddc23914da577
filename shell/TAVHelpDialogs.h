#pragma once
// The help dialog (the current game's help screen and the help topics) and
// the choose-game dialog (the 23 games, each with its pictures).
#include <cstdint>
#include <optional>
#include <string_view>

// How many topics the help list shows: the count text read as a decimal
// number, but only topics that exist (`present` topic texts in a row from
// the first): a count that is not a number, negative or larger than that
// lists the `present` topics.
int16_t HelpTopicCount(std::string_view countText, int16_t present);
// The same for the count and the topic texts of the resource text.
int16_t HelpTopicCount();

// What a help topic row shows while game `game` is being played.
struct TAVHelpPictures {
    int16_t header;  // the topic's header picture
    int16_t screen;  // its help screen (row 0: the game's own)
    bool titleShown; // the game's title picture shows (row 0 only)
};
TAVHelpPictures HelpPicturesOfRow(int row, int16_t game);

// What a choose-game row shows; nothing for no row (-1) or one outside the 23.
struct TAVGamePictures {
    int16_t screen; // the game's help screen
    int16_t title;  // its title picture
};
std::optional<TAVGamePictures> GamePicturesOfRow(int row);

// The modal help dialog of the current game; Return or OK closes it.
void DisplayHelp();
// The modal choose-game dialog: 1 after OK with a game chosen, which is now
// gGameChoice (the deal being left is recorded first unless it was won);
// else 0 and nothing changes.
int16_t GetGameChoice();
// The statistics of the game chosen in the dialog; nothing when none is.
void GameChoiceStatsPressed();
// Asks before a moved, unwon deal is given up; then the choose-game dialog,
// and after OK a new deal of the chosen game (random games switched off).
void ChooseGame();
