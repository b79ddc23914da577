/*
 * Runs an external program that plays one song at a time, each in its own process group so that
 * helpers it starts can be paused and ended with it. Stopping moves the process from playing to a
 * list of endings, where it gets SIGTERM and a short grace before SIGKILL. Service does the
 * reaping and killing; a GLib timer calls it while endings remain, and stopping or asking for the
 * state calls it too. All state sits in one unlocked Player, so the calls belong on one thread.
 */
#include "KPLMusicCommand.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include <glib.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a program asked to end may take before it is killed.
constexpr auto kGrace = 300ms;
constexpr guint kReapEveryMs = 50;

// A program asked to end: it is killed at killAt unless its group has gone.
struct Ending {
    pid_t pid;
    Clock::time_point killAt;
    // Once set, waitpid is not called for this pid again, because the system may hand a reaped
    // number to another process.
    bool reaped = false;
    bool killed = false;
};

struct Player {
    std::vector<std::string> words;
    pid_t playing = -1;
    bool paused = false;
    std::vector<Ending> ending;
    // The GLib id of the running timer, or 0 when there is none.
    guint reaper = 0;
};

Player &ThePlayer()
{
    static Player player;
    return player;
}

// Reaps `pid` when it has ended; true once it is gone.
bool Reaped(pid_t pid)
{
    int status = 0;
    const pid_t found = ::waitpid(pid, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for; counting it as gone keeps Service from
    // waiting for it without end.
    return found == pid || (found < 0 && errno == ECHILD);
}

// The spawned program leads its own group, so its pid negated addresses the whole group.
void Signal(pid_t group, int signal)
{
    ::kill(-group, signal);
}

// Reaps what has ended and kills what outstayed its grace.
void Service()
{
    Player &player = ThePlayer();
    if (player.playing > 0 && Reaped(player.playing)) {
        player.playing = -1;
        player.paused = false;
    }
    const auto now = Clock::now();
    // An entry leaves the list only when its leader is reaped and the group is empty or killed. A
    // leader that exits after 100 ms while a helper lives on keeps its entry until the helper ends
    // or the 300 ms are over.
    std::erase_if(player.ending, [now](Ending &e) {
        e.reaped = e.reaped || Reaped(e.pid);
        if (!e.killed && now >= e.killAt) {
            Signal(e.pid, SIGKILL);
            e.killed = true;
        }
        // The group's number stays taken while any of it lives, so it is
        // signalled until it has gone or has been killed.
        return e.reaped && (e.killed || ::kill(-e.pid, 0) != 0);
    });
}

gboolean ReapLater(gpointer)
{
    Service();
    if (!ThePlayer().ending.empty())
        return G_SOURCE_CONTINUE;
    // Returning G_SOURCE_REMOVE destroys the timer, so its id is cleared to let KPLStopPlayer
    // start a new one.
    ThePlayer().reaper = 0;
    return G_SOURCE_REMOVE;
}

// Runs of blanks count as one and quotes have no special meaning: "play -q  -v" gives three words,
// and null gives none.
std::vector<std::string> Words(const char *command)
{
    std::vector<std::string> words;
    std::string word;
    for (const char *c = command ? command : ""; ; ++c) {
        if (*c == ' ' || *c == '\t' || *c == '\0') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
            if (*c == '\0')
                break;
        } else {
            word += *c;
        }
    }
    return words;
}

} // namespace

void KPLSetPlayerCommand(const char *command)
{
    KPLStopPlayer();
    ThePlayer().words = Words(command);
}

bool KPLHasPlayerCommand()
{
    return !ThePlayer().words.empty();
}

pid_t KPLStartPlayer(const std::string &song)
{
    KPLStopPlayer();
    Player &player = ThePlayer();
    if (player.words.empty())
        return -1;
    std::vector<char *> argv;
    // The pointers lead into the stored words, which must stay unchanged until the spawn returns.
    for (std::string &word : player.words)
        argv.push_back(word.data());
    std::string last = song;
    argv.push_back(last.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child gets a group of its own, an empty signal mask and default handling of the listed
    // signals, so nothing blocked or ignored in this program keeps SIGTERM from working there.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        return -1;
    player.playing = pid;
    player.paused = false;
    return pid;
}

// A pid of -1 stops whatever plays. Any other pid stops only that process, so a song whose player
// was already replaced does not end the newer one.
void KPLStopPlayer(pid_t pid)
{
    Player &player = ThePlayer();
    if (player.playing > 0 && (pid == -1 || pid == player.playing)) {
        Signal(player.playing, SIGTERM);
        Signal(player.playing, SIGCONT); // a paused program could not end
        player.ending.push_back({player.playing, Clock::now() + kGrace});
        player.playing = -1;
        player.paused = false;
    }
    Service();
    // One timer serves all endings, and it fires only while a GLib main loop runs.
    if (!player.ending.empty() && player.reaper == 0)
        player.reaper = g_timeout_add(kReapEveryMs, ReapLater, nullptr);
}

bool KPLPlayerRunning()
{
    // Reaping first makes a program that has just ended count as stopped; a paused one still
    // counts as running.
    Service();
    return ThePlayer().playing > 0;
}

void KPLPausePlayer(bool pause)
{
    Player &player = ThePlayer();
    if (player.playing <= 0 || player.paused == pause)
        return;
    Signal(player.playing, pause ? SIGSTOP : SIGCONT);
    player.paused = pause;
}

bool KPLPlayerPaused()
{
    return KPLPlayerRunning() && ThePlayer().paused;
}

void KPLEndPlayers()
{
    KPLStopPlayer();
    Player &player = ThePlayer();
    // The loop below takes over the timer's work, so the timer, perhaps started by the stop just
    // above, is removed.
    if (player.reaper != 0) {
        g_source_remove(player.reaper);
        player.reaper = 0;
    }
    // The wait is bounded in practice by the grace period, after which Service kills what is left
    // and reaps it.
    for (Service(); !player.ending.empty(); Service())
        std::this_thread::sleep_for(10ms);
}
