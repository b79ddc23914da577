/*
 * Checks which outlet KPLLog picks for a level and what text arrives there. A Channels object
 * captures both outlets while it lives, then puts back the GLib handler and the debug flag. Its
 * log entries are static because the handler is a plain function without an object, so use one
 * Channels at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glib.h>

#include "CapturePrint.h"
#include "KPLLog.h"
#include "KPLUtilities.h"

namespace {

// Records where each report went: the print function or the log at a level.
class Channels {
public:
    Channels() : debug_(bDebugMessages)
    {
        sLogged.clear();
        oldLog_ = g_log_set_default_handler(
            [](const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer) {
                // GLib may pass flags in the same word as the level, hence the mask.
                sLogged.push_back({domain == nullptr, level & G_LOG_LEVEL_MASK, message});
            },
            nullptr);
    }
    ~Channels()
    {
        g_log_set_default_handler(oldLog_, nullptr);
        bDebugMessages = debug_;
    }
    struct Entry {
        bool noDomain;
        int level;
        std::string text;
    };
    const std::string &Printed() const { return print_.Text(); }
    static inline std::vector<Entry> sLogged;

private:
    int16_t debug_;
    CapturePrint print_;
    GLogFunc oldLog_;
};

TEST(LogTest, EachLevelGoesToItsChannel)
{
    struct Case {
        KPLLogLevel level;
        int16_t debugFlag;
        const char *printed; // what reaches the print function
        int logLevel;        // GLib level logged, 0 for none
    };
    const Case cases[] = {
        {KPLLogLevel::kDebug, 0, "", 0},
        {KPLLogLevel::kDebug, 1, "pile 7\n", 0},
        {KPLLogLevel::kTrace, 0, "pile 7\n", 0},
        {KPLLogLevel::kMessage, 0, "", G_LOG_LEVEL_MESSAGE},
        {KPLLogLevel::kWarning, 1, "", G_LOG_LEVEL_WARNING},
    };
    for (const Case &c : cases) {
        // A new object for each row starts with no entries and restores bDebugMessages afterwards.
        Channels channels;
        bDebugMessages = c.debugFlag;
        KPLLog(c.level, "pile %d", 7);
        SCOPED_TRACE(static_cast<int>(c.level));
        // Printed text ends in a newline; logged text has none.
        EXPECT_EQ(channels.Printed(), c.printed);
        if (c.logLevel == 0) {
            EXPECT_TRUE(Channels::sLogged.empty());
        } else {
            ASSERT_EQ(Channels::sLogged.size(), 1u);
            EXPECT_TRUE(Channels::sLogged[0].noDomain);
            EXPECT_EQ(Channels::sLogged[0].level, c.logLevel);
            EXPECT_EQ(Channels::sLogged[0].text, "pile 7");
        }
    }
}

TEST(LogTest, TextWithFormatCharactersIsNotReformatted)
{
    Channels channels;
    // If the finished text were used as a format again, its "%d" would be read as a conversion
    // with no argument behind it.
    KPLLog(KPLLogLevel::kWarning, "%s", "100% sure %d");
    ASSERT_EQ(Channels::sLogged.size(), 1u);
    EXPECT_EQ(Channels::sLogged[0].text, "100% sure %d");
}

} // namespace
