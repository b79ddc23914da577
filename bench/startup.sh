#!/usr/bin/env bash
# Start-up cost of the programs, measured from outside under Xvfb: the time
# from exec to the first complete table on the screen (the window mapped and
# its dealt cards drawn, and no longer changing), and the proportional set
# size (Pss of /proc/PID/smaps_rollup) once the table stands, at window size 7.
# tav, tav-static (when built) and two floors take turns within each run, so
# that a loaded machine slows them alike. The bare floor is the least any GTK 3
# program of this shape costs: a bare window with a menu bar and a 1460 x 850
# drawing area painted white; its "complete" is its first paint. The start-up
# floor (below) does only what the game's start-up order makes unavoidable;
# the game is held to its first picture.
#
#   bench/startup.sh [build-dir] [runs]     (default: build, 15 runs: the
# medians of fewer move by several per cent from one measure to the next)
#
# TAV_ARGS adds options to the game's command line: compare a run with
# sound (the dummy audio driver) against TAV_ARGS=-s, which opens no mixer.
#
# Needs Xvfb, a C compiler, libX11 and the SDL2 and SDL2_mixer headers; uses a temporary HOME, so every run is
# a first start with the new player's defaults: a random Klondike deal with
# autoplay on. When the deal lays an ace face up, autoplay sends it home at
# once, and those flights are play, lasting as the animation times say, not
# start-up: such a run is started again (another random deal, at most 10
# tries) until its deal sends nothing home, so that every program's table is
# complete once it is dealt. The game writes its table to TAV_LAYOUT_FILE
# (as for the tests of the whole program), which tells the bench whether an
# ace went up. "cards shown" is the first picture with cards. Not run by the
# tests.
set -euo pipefail
source "$(dirname "$0")/../tools/end-children.sh"
build=${1:-build}
runs=${2:-15}
tav=$(realpath "$build/bin/tav")
[ -x "$tav" ] || { echo "no program at $tav: build first (make build)" >&2; exit 1; }
static=$(realpath "$build/bin/tav-static" 2>/dev/null || true)
[ -x "$static" ] || { static=""; echo "no tav-static in $build/bin (make static): measuring tav alone" >&2; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && end_children "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

# The watcher starts the program itself, so the clock starts at the exec,
# and samples two bands of the window every 3 ms with the X server's own
# image.
cat > "$work/watch.c" <<'C'
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static Window find(Display *d, Window parent)
{
    Window root, up, *kids = NULL, found = 0;
    unsigned n = 0;
    if (!XQueryTree(d, parent, &root, &up, &kids, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        char *name = NULL;
        if (XFetchName(d, kids[i], &name) && name) {
            if (strstr(name, "deal of"))
                found = kids[i];
            XFree(name);
        }
        if (!found)
            found = find(d, kids[i]);
    }
    if (kids)
        XFree(kids);
    return found;
}

/* Share of card-white pixels in two bands of the table (the row of the stock
   and foundations, and the top of the tableau), and a checksum of them to see
   when the picture stops changing. Only the bands are fetched: grabbing the
   whole window every few milliseconds would load the X server enough to slow
   the program being measured. */
static double sample(Display *d, Window w, unsigned long *sum)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return -1;
    const int band = 48;
    const int tops[2] = {a.height * 15 / 100, a.height * 40 / 100};
    long white = 0, total = 0;
    unsigned long s = 0;
    for (int b = 0; b < 2; ++b) {
        if (tops[b] + band > a.height)
            continue;
        XImage *im = XGetImage(d, w, 0, tops[b], a.width, band, AllPlanes, ZPixmap);
        if (!im)
            return -1;
        for (int y = 0; y < band; y += 2)
            for (int x = 0; x < a.width; x += 2) {
                unsigned long p = XGetPixel(im, x, y);
                s = s * 31 + p;
                ++total;
                if (((p >> 16) & 255) > 235 && ((p >> 8) & 255) > 235 && (p & 255) > 235)
                    ++white;
            }
        XDestroyImage(im);
    }
    *sum = s;
    return total ? (double)white / total : 0;
}

/* Windows come and go while the tree is walked (the splash picture). */
static int ignore(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

int main(int argc, char **argv)
{
    Display *d = XOpenDisplay(NULL);
    if (!d)
        return 2;
    XSetErrorHandler(ignore);
    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout))
            _exit(126);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    Window w = 0;
    double mapped = -1, cards = -1, complete = -1, stableSince = -1;
    unsigned long last = 0;
    while (now_ms() - start < 20000) {
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "the program ended during start-up\n");
            return 3;
        }
        if (!w)
            w = find(d, DefaultRootWindow(d));
        if (w) {
            unsigned long sum = 0;
            double share = sample(d, w, &sum);
            double t = now_ms() - start;
            if (share >= 0 && mapped < 0)
                mapped = t;
            if (share > 0.02) {
                if (cards < 0)
                    cards = t;
                if (sum != last) {
                    last = sum;
                    stableSince = t;
                } else if (t - stableSince >= 250) {
                    complete = stableSince;
                    break;
                }
            }
        }
        usleep(3000);
    }
    if (complete < 0) {
        fprintf(stderr, "no complete table within 20 s\n");
        kill(pid, SIGKILL);
        return 4;
    }
    usleep(500000); /* let start-up settle before the memory is read */
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    long pss = -1, rss = -1;
    FILE *f = fopen(path, "r");
    while (f && fgets(line, sizeof line, f)) {
        if (!strncmp(line, "Pss:", 4))
            pss = atol(line + 4);
        else if (!strncmp(line, "Rss:", 4))
            rss = atol(line + 4);
    }
    if (f)
        fclose(f);
    printf("%.0f %.0f %.0f %ld %ld\n", mapped, cards, complete, pss, rss);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    return 0;
}
C
cc -O2 -o "$work/watch" "$work/watch.c" -lX11

# The floors, one source: the bare floor is the least any GTK 3 program of
# this shape costs. The start-up floor (START_UP_FLOOR) does only what the
# game's fixed start-up order makes unavoidable: the mixer opened, a 400 x 300
# splash picture shown and waited for until drawn, the menu bar, three
# window-sized 32-bit views and a third of the face cache touched, then a
# window whose first frame is a full-window picture made on the client side,
# as the game's table is. Its "first picture" is the measure the game is held
# to.
cat > "$work/floor.c" <<'C'
#include <gtk/gtk.h>
#include <stdlib.h>
#include <string.h>
#ifdef START_UP_FLOOR
#include <SDL.h>
#include <SDL_mixer.h>
#endif

enum { kWidth = 1460, kHeight = 850, kFacesWidth = 1404, kFacesHeight = 1800 };

/* The table's picture; none for the bare floor, which paints white. */
static cairo_surface_t *frame;

static gboolean paint(GtkWidget *area, cairo_t *cr, gpointer data)
{
    (void)area;
    (void)data;
    if (frame)
        cairo_set_source_surface(cr, frame, 0, 0);
    else
        cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    return TRUE;
}

static GtkWidget *table_window(const char *title)
{
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), title);
    GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget *bar = gtk_menu_bar_new();
    const char *menus[] = {"File", "Edit", "Options", "Game", "Statistics", "Help"};
    for (unsigned i = 0; i < G_N_ELEMENTS(menus); ++i) {
        GtkWidget *item = gtk_menu_item_new_with_label(menus[i]);
        GtkWidget *menu = gtk_menu_new();
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_menu_item_new_with_label("Item"));
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
    }
    GtkWidget *area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, kWidth, kHeight);
    g_signal_connect(area, "draw", G_CALLBACK(paint), NULL);
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), area, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    return window;
}

#ifdef START_UP_FLOOR
static gboolean drawn(GtkWidget *widget, cairo_t *cr, gpointer flag)
{
    (void)widget;
    (void)cr;
    *(gboolean *)flag = TRUE;
    return FALSE;
}

/* Kept where the compiler cannot tell it is never read, as the game keeps
   its views: memory that nothing reads could otherwise be left out. */
unsigned char *kept[4];

static void touch(int slot, size_t bytes)
{
    kept[slot] = malloc(bytes);
    if (!kept[slot])
        abort();
    memset(kept[slot], 1, bytes);
}

int main(int argc, char **argv)
{
    gtk_init(&argc, &argv);
    /* The watcher ends it with SIGTERM, which SDL would turn into an event. */
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudioDevice(22050, AUDIO_S16LSB, 2, 1024, NULL, 0) != 0)
        return 1;

    GdkPixbuf *picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 400, 300);
    gdk_pixbuf_fill(picture, 0x20508000);
    GtkWidget *splash = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_type_hint(GTK_WINDOW(splash), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(GTK_WINDOW(splash), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(splash), FALSE);
    gtk_container_add(GTK_CONTAINER(splash), gtk_image_new_from_pixbuf(picture));
    g_object_unref(picture);
    gboolean splashDrawn = FALSE;
    g_signal_connect_after(splash, "draw", G_CALLBACK(drawn), &splashDrawn);
    gtk_widget_show_all(splash);
    while (!splashDrawn)
        g_main_context_iteration(NULL, TRUE);

    GtkWidget *window = table_window("start-up floor: deal of nothing");
    for (int i = 0; i < 3; ++i)
        touch(i, (size_t)kWidth * kHeight * 4);
    touch(3, (size_t)kFacesWidth * kFacesHeight * 4 / 3);

    /* A green table with rows of white cards where the watcher looks. */
    frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t *cr = cairo_create(frame);
    cairo_set_source_rgb(cr, 0, 0.4, 0.15);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (int row = 0; row < 2; ++row)
        for (int x = 20; x + 150 < kWidth; x += 180)
            cairo_rectangle(cr, x, 60 + row * 240, 150, 210);
    cairo_fill(cr);
    cairo_destroy(cr);

    gtk_widget_destroy(splash);
    gtk_widget_show_all(window);
    gtk_main();
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
#else
int main(int argc, char **argv)
{
    gtk_init(&argc, &argv);
    gtk_widget_show_all(table_window("floor: deal of nothing"));
    gtk_main();
    return 0;
}
#endif
C
# shellcheck disable=SC2046
cc -O2 -o "$work/floor" "$work/floor.c" $(pkg-config --cflags --libs gtk+-3.0)
# shellcheck disable=SC2046
cc -O2 -DSTART_UP_FLOOR -o "$work/startfloor" "$work/floor.c" $(pkg-config --cflags --libs gtk+-3.0 sdl2 SDL2_mixer)

# A screen on which size 7 (1460 x 850) fits.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r display <"$work/display"
export DISPLAY=":$display"
export SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1

# The floor is spared the OpenGL set-up as the game spares itself.
export SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1 GDK_GL=disable

programs=(floor startfloor tav)
[ -n "$static" ] && programs+=(tav-static)
declare -A file=([floor]="$work/floor" [startfloor]="$work/startfloor" [tav]="$tav" [tav-static]="$static")
declare -A mapped_all cards_all complete_all pss_all

echo "programs: $tav${static:+ and $static} ${TAV_ARGS:-}, the floor and the start-up floor"
echo "screen 1920x1200, window size 7; $runs runs, each a first start with a new HOME"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-5s %-11s %6s %10s %12s %15s %9s %9s\n' run program deals "mapped ms" "cards ms" "complete ms" "Pss MB" "Rss MB"
for i in $(seq 1 "$runs"); do
  for p in "${programs[@]}"; do
    args=()
    game=false
    # shellcheck disable=SC2206 # the options are words
    [ "${file[$p]}" = "$tav" ] || [ "${file[$p]}" = "$static" ] && { args=(${TAV_ARGS:-}); game=true; }
    for try in $(seq 1 10); do
      home="$work/home-$p-$i-$try"
      mkdir -p "$home"
      line=$(HOME="$home" TAV_LAYOUT_FILE="$home/table" "$work/watch" "${file[$p]}" "${args[@]}")
      # A face-up ace on the table: the deal sent cards home (see above).
      $game && [ "$try" -lt 10 ] &&
        awk '$1 == "card" && $4 == 1 && $6 == 1 { up = 1 } END { exit !up }' "$home/table" 2>/dev/null && continue
      break
    done
    read -r mapped cards complete pss rss <<<"$line"
    awk -v i="$i" -v n="$p" -v d="$try" -v m="$mapped" -v c="$cards" -v t="$complete" -v q="$pss" -v r="$rss" \
      'BEGIN { printf "%-5s %-11s %6s %10s %12s %15s %9.1f %9.1f\n", i, n, d, m, c, t, q / 1024, r / 1024 }'
    mapped_all[$p]+=" $mapped"
    cards_all[$p]+=" $cards"
    complete_all[$p]+=" $complete"
    pss_all[$p]+=" $pss"
  done
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The bare window's map, the start-up floor's first picture and its memory.
# shellcheck disable=SC2086
floor_mapped=$(median ${mapped_all[floor]})
# shellcheck disable=SC2086
start_picture=$(median ${cards_all[startfloor]})
# shellcheck disable=SC2086
start_pss=$(median ${pss_all[startfloor]})
echo "medians:"
for p in "${programs[@]}"; do
  # shellcheck disable=SC2086
  awk -v n="$p" -v m="$(median ${mapped_all[$p]})" -v c="$(median ${cards_all[$p]})" \
    -v t="$(median ${complete_all[$p]})" -v q="$(median ${pss_all[$p]})" -v fm="$floor_mapped" \
    -v sp="$start_picture" -v sq="$start_pss" \
    'BEGIN { printf "  %-11s mapped %5d ms, cards shown %5d ms, complete %5d ms (%.2fx the floor'"'"'s map, %.2fx the start-up floor'"'"'s picture), Pss %6.1f MB (start-up floor %+.1f MB)\n",
             n, m, c, t, t / fm, t / sp, q / 1024, (q - sq) / 1024 }'
done
echo "targets: complete within 1.00x (tav) and 0.85x (tav-static) the start-up floor's first picture; Pss within the start-up floor's + 15 MB"
# The same medians for tools/bench-table.sh.
for p in tav tav-static; do
  [ -n "${complete_all[$p]:-}" ] || continue
  # shellcheck disable=SC2086
  awk -v n="$p" -v c="$(median ${cards_all[$p]})" -v t="$(median ${complete_all[$p]})" -v q="$(median ${pss_all[$p]})" \
    -v fm="$floor_mapped" -v sp="$start_picture" -v sq="$start_pss" \
    'BEGIN { printf "figure: %s_cards_shown_ms %d ms\nfigure: %s_complete_table_ms %d ms\nfigure: %s_complete_vs_floor_map %.2f x\nfigure: %s_complete_vs_startup_floor %.2f x\nfigure: %s_pss_mb %.1f MB\nfigure: %s_pss_over_startup_floor_mb %+.1f MB\n",
             n, c, n, t, n, t / fm, n, t / sp, n, q / 1024, n, (q - sq) / 1024 }'
done
