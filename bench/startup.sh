#!/usr/bin/env bash
# Start-up cost of the programs, measured from outside under Xvfb: the time
# from exec to the first complete table on the screen (the window mapped and
# its dealt cards drawn, and no longer changing), and the proportional set
# size (Pss of /proc/PID/smaps_rollup) once the table stands, at window size 7.
# tav, tav-static (when built) and a floor take turns within each run. The
# floor is the least any GTK 3 program of this shape costs: a bare window
# with a menu bar and a 1460 x 850 drawing area painted white, built here;
# its "complete" is its first paint.
#
#   bench/startup.sh [build-dir] [runs]     (default: build, 5 runs)
#
# TAV_ARGS adds options to the game's command line: compare a run with
# sound (the dummy audio driver) against TAV_ARGS=-s, which opens no mixer.
#
# Needs Xvfb, a C compiler and libX11; uses a temporary HOME, so every run is
# a first start with the new player's defaults. Each run deals another random
# deal: when its autoplay sends cards home at the deal, their flights and the
# flips after them belong to the table's completion, so that time varies from
# run to run; "cards shown" is the first picture with cards. Not run by the
# tests.
set -euo pipefail
build=${1:-build}
runs=${2:-5}
tav=$(realpath "$build/bin/tav")
[ -x "$tav" ] || { echo "no program at $tav: build first (make build)" >&2; exit 1; }
static=$(realpath "$build/bin/tav-static" 2>/dev/null || true)
[ -x "$static" ] || { static=""; echo "no tav-static in $build/bin (make static): measuring tav alone" >&2; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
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

cat > "$work/floor.c" <<'C'
#include <gtk/gtk.h>

static gboolean paint(GtkWidget *area, cairo_t *cr, gpointer data)
{
    (void)area;
    (void)data;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    return TRUE;
}

int main(int argc, char **argv)
{
    gtk_init(&argc, &argv);
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "floor: deal of nothing");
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
    gtk_widget_set_size_request(area, 1460, 850);
    g_signal_connect(area, "draw", G_CALLBACK(paint), NULL);
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), area, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
C
# shellcheck disable=SC2046
cc -O2 -o "$work/floor" "$work/floor.c" $(pkg-config --cflags --libs gtk+-3.0)

# A screen on which size 7 (1460 x 850) fits.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r display <"$work/display"
export DISPLAY=":$display"
export SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1

# The floor is spared the OpenGL set-up as the game spares itself.
export SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1 GDK_GL=disable

programs=(floor tav)
[ -n "$static" ] && programs+=(tav-static)
declare -A file=([floor]="$work/floor" [tav]="$tav" [tav-static]="$static")
declare -A mapped_all cards_all complete_all pss_all

echo "programs: $tav${static:+ and $static} ${TAV_ARGS:-}, and the floor"
echo "screen 1920x1200, window size 7; $runs runs, each a first start with a new HOME"
printf '%-5s %-11s %10s %12s %15s %9s %9s\n' run program "mapped ms" "cards ms" "complete ms" "Pss MB" "Rss MB"
for i in $(seq 1 "$runs"); do
  for p in "${programs[@]}"; do
    home="$work/home-$p-$i"
    mkdir -p "$home"
    args=()
    # shellcheck disable=SC2206 # the options are words
    [ "$p" != floor ] && args=(${TAV_ARGS:-})
    line=$(HOME="$home" "$work/watch" "${file[$p]}" "${args[@]}")
    read -r mapped cards complete pss rss <<<"$line"
    awk -v i="$i" -v n="$p" -v m="$mapped" -v c="$cards" -v t="$complete" -v q="$pss" -v r="$rss" \
      'BEGIN { printf "%-5s %-11s %10s %12s %15s %9.1f %9.1f\n", i, n, m, c, t, q / 1024, r / 1024 }'
    mapped_all[$p]+=" $mapped"
    cards_all[$p]+=" $cards"
    complete_all[$p]+=" $complete"
    pss_all[$p]+=" $pss"
  done
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# shellcheck disable=SC2086
floor_mapped=$(median ${mapped_all[floor]})
# shellcheck disable=SC2086
floor_pss=$(median ${pss_all[floor]})
echo "medians:"
for p in "${programs[@]}"; do
  # shellcheck disable=SC2086
  awk -v n="$p" -v m="$(median ${mapped_all[$p]})" -v c="$(median ${cards_all[$p]})" \
    -v t="$(median ${complete_all[$p]})" -v q="$(median ${pss_all[$p]})" -v fm="$floor_mapped" -v fq="$floor_pss" \
    'BEGIN { printf "  %-11s mapped %5d ms, cards shown %5d ms, complete %5d ms (%.2fx the floor'"'"'s map), Pss %6.1f MB (floor %+.1f MB)\n",
             n, m, c, t, t / fm, q / 1024, (q - fq) / 1024 }'
done
echo "targets: tav complete within 1.10x the floor's map; tav-static complete under 1.00x; Pss within the floor's + 25 MB"
# The same medians for tools/bench-table.sh.
for p in "${programs[@]}"; do
  # shellcheck disable=SC2086
  awk -v n="$p" -v c="$(median ${cards_all[$p]})" -v t="$(median ${complete_all[$p]})" -v q="$(median ${pss_all[$p]})" \
    -v fm="$floor_mapped" -v fq="$floor_pss" \
    'BEGIN { printf "figure: %s_cards_shown_ms %d ms\nfigure: %s_complete_table_ms %d ms\nfigure: %s_complete_vs_floor_map %.2f x\nfigure: %s_pss_mb %.1f MB\nfigure: %s_pss_over_floor_mb %+.1f MB\n",
             n, c, n, t, n, t / fm, n, q / 1024, n, (q - fq) / 1024 }'
done
