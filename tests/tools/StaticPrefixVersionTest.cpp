// Which revision of a pinned source package the static-library script
// builds, against a made-up archive index.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"

namespace {

// One table row: the exit status and exact standard output, trailing newline included, that
// resolve_version must give for this index and pin. `what` labels a failure.
struct Case {
    const char *what;
    std::string index; // the versions the archive lists, one per line
    std::string pinned;
    int status;
    std::string built;
};

// Runs the script's own resolve_version with apt-cache answering from `index`.
ChildResult Resolve(const std::string &index, const std::string &pinned)
{
    const std::string script = TAV_SOURCE_DIR "/tools/static-prefix.sh";
    std::string versions;
    for (size_t at = 0; at < index.size();) {
        size_t end = index.find('\n', at);
        if (end == std::string::npos)
            end = index.size();
        // The backslash and n stay two characters here. The text becomes the format string of
        // printf in the shell, which turns them into a line break, so a version must hold no
        // percent sign or single quote.
        versions += "Version: " + index.substr(at, end - at) + "\\n";
        at = end + 1;
    }
    // sed cuts the one function out of the script, so eval defines it without running the rest.
    const std::string body = "aptopts=(); apt-cache() { printf '" + versions + "'; }; " +
                             "eval \"$(sed -n '/^resolve_version() {/,/^}/p' '" + script + "')\"; " +
                             "resolve_version pkg '" + pinned + "'";
    return RunProgram({"/bin/bash", "-c", body}, {"PATH=/usr/bin:/bin"});
}

TEST(StaticPrefixVersions, APinThatLeftTheArchiveGivesWayToTheNewestRevisionOfItsRelease)
{
    // In Debian's ordering '~' sorts before even the end of a string, so 2.56.2-1~bpo12+1 is older
    // than 2.56.2-1+deb13u3. Revision 10 beats 2 as a number, while 16.1-3 belongs to release
    // 16.1, not 16.1+dfsg1.
    const std::vector<Case> cases = {
        {"the pin is listed", "3.24.38-2~deb12u3\n3.24.49-3", "3.24.38-2~deb12u3", 0, "3.24.38-2~deb12u3\n"},
        {"later revisions of the release", "3.24.38-2~deb12u3\n3.24.38-2~deb12u4\n3.24.49-3", "3.24.38-2~deb12u1", 0,
         "3.24.38-2~deb12u4\n"},
        {"only another release", "3.24.49-3", "3.24.38-2~deb12u3", 1, ""},
        {"nothing listed", "", "1.0-1", 1, ""},
        {"a backport orders before a security fix", "2.56.2-1~bpo12+1\n2.56.2-1+deb13u3", "2.56.2-1+deb13u2", 0,
         "2.56.2-1+deb13u3\n"},
        {"the release keeps its own '+' and '-' parts", "16.1+dfsg1-2+deb12u1\n16.1-3\n16.1+dfsg1-10", "16.1+dfsg1-2",
         0, "16.1+dfsg1-10\n"},
    };
    for (const Case &c : cases) {
        const ChildResult r = Resolve(c.index, c.pinned);
        EXPECT_EQ(r.exitCode, c.status) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out, c.built) << c.what;
    }
}

} // namespace
