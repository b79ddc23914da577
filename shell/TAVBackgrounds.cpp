/*
 * Builds the background catalogue at start-up, records it in the preferences store, and reports a
 * background error once.
 */
#include "TAVBackgrounds.h"

#include <array>

#include "KPLByteOrder.h"
#include "KPLUtilities.h"
#include "TAVBackground.h"
#include "TAVDialogs.h"
#include "TAVPreferences.h"
#include "TAVRecordTypes.h"

// The counts are pointers into the record, so it must outlive the result.
BGPrefsFields BackgroundFieldsOf(TAVPrefsRecord &record)
{
    BGPrefsFields fields;
    fields.numFiles = &record.fNumBackgroundPaths;
    fields.paths = record.fBackgroundPaths;
    fields.numPicts = &record.fNumPictureBackgrounds;
    fields.numPPats = &record.fNumPatternBackgrounds;
    fields.numGradients = &record.fNumGradientBackgrounds;
    return fields;
}

void InitBackgrounds()
{
    gBGManager.IBGManager();
    if (!gPrefsData || !gDatabaseFile.IsOpen())
        return;
    // Comes before Encode, so that the counts it sets through the pointers reach the stored bytes.
    gBGManager.SaveBGInfoToPrefs(gDatabaseFile, BackgroundFieldsOf(*gPrefsData));
    std::array<uint8_t, TAVPrefsRecord::kRecordSize> bytes;
    gPrefsData->Encode(bytes);
    if (const int32_t result = gDatabaseFile.Write(kPrefType, 0,
                                                   TAVPrefsRecord::kRecordSize, bytes.data()))
        VDebugStr("Assertion failed. result was %d", result);
}

void CheckBGError()
{
    static bool told = false;
    if (gBGError == 0 || told)
        return;
    // Set before the message, so a call made while it is up shows no second one.
    told = true;
    DoMyError(gBGError);
}
