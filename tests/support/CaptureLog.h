#pragma once
#include <string>
#include <vector>

#include <glib.h>

// Collects the toolkit's log lines (warnings and up) while it lives, so that
// a test can check what was reported.
class CaptureLog {
public:
    CaptureLog() { fOld = g_log_set_default_handler(&CaptureLog::Handler, this); }
    ~CaptureLog() { g_log_set_default_handler(fOld, nullptr); }
    CaptureLog(const CaptureLog &) = delete;
    CaptureLog &operator=(const CaptureLog &) = delete;

    bool Has(const std::string &text) const
    {
        for (const auto &line : fLines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    const std::vector<std::string> &Lines() const { return fLines; }

private:
    static void Handler(const gchar *, GLogLevelFlags level, const gchar *message, gpointer data)
    {
        if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
            static_cast<CaptureLog *>(data)->fLines.emplace_back(message ? message : "");
    }
    GLogFunc fOld;
    std::vector<std::string> fLines;
};
