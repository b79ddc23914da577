#pragma once
// The program's message dialogs: confirmations, messages and errors, and
// the picture pop-up. Each runs modally and is gone when the call returns.
#include <cstdint>
#include <optional>
#include <string>

// Picture ids of the dialogs.
inline constexpr int16_t kQuestionPicture = 24002;
inline constexpr int16_t kCheatPicture = 24005;
inline constexpr int16_t kErrorPicture = 24001;
inline constexpr int16_t kNoCheatPicture = 24006;
inline constexpr int16_t kAboutPicture = 32100;
inline constexpr int16_t kSplashPictID = kAboutPicture;  // the splash shows the same picture
inline constexpr int16_t kMascotPicture = 23000;

// Two buttons, OK and Cancel, under a message with a picture beside it
// (none for picture 0). 1 when the player chose OK (button or Return); 0
// for Cancel, Escape or closing the window.
uint8_t AreYouSureDialog(int16_t picture, const std::string &title, const std::string &message);
// One OK button under a message with a picture beside it; Return closes it.
void DisplayOkDialog(int16_t picture, const std::string &title, const std::string &message);
// A picture alone (without its mask), titled by text titleId (text 102
// when that is missing); a click on it or Return closes it, but not before
// delayMs have passed. With a delay it is a frameless pop-up.
void ShowImageDialog(int16_t picture, int16_t titleId, uint32_t delayMs);

// A question of the confirmation table.
struct TAVConfirmation {
    int16_t picture;
    int16_t titleId;
    int16_t messageId;
    bool alwaysNo; // the answer is no whatever the player chooses
};
// The table row of a confirmation id; none for an id not in the table.
std::optional<TAVConfirmation> FindConfirmation(int16_t id);

// Asks confirmation `id`: 1 at once for id 0; else the arrow cursor, the
// question's voice (withVoice 1 and the voice option 1) and the dialog. An
// id outside the table asks nothing and answers 0.
uint8_t AreYouSure(int16_t id, uint8_t withVoice);
// Error n: the error voice, then text 1000 + n in the error dialog.
void DoMyError(int16_t n);
// The error dialog, with its voice, for a message composed by the caller.
void ShowErrorMessage(const std::string &message);
void DisplayNoCheatDialog();
// The argument is not used.
uint8_t AreYouSureDeletePlayer(int16_t);
uint8_t AreYouSureClearStatistics(int16_t);
// Reports the run's recorded error to the developer (a bell and a trace)
// and clears it.
void MyCheckError();
void ShowAboutBox(uint16_t);
// A picture pop-up with a voice by kind (0 or 1; others play nothing).
void DisplayGoody(int16_t picture, uint8_t kind, uint32_t delayMs);

// The voice DisplayGoody plays for `kind` and a random draw (below 6 for
// kind 1, below 8 for kind 0); 0 for none.
int16_t GoodyVoice(uint8_t kind, uint16_t draw);
