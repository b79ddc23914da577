#!/usr/bin/env bash
# Builds the static archives tav-static links with and prints the prefix they
# are installed in.
#
# Debian ships no static archive of GTK 3, its font and picture libraries, the
# accessibility bridge, libepoxy, libmount, alsa-lib or the PulseAudio client
# library, and its static SDL2 archives expect shared-only back ends. This
# script builds them from pinned Debian source packages into a prefix kept
# outside the checkout:
#   ${TAV_STATIC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tav-static}/<key>/prefix
# The key is a hash of this script, so a changed recipe builds a new prefix and
# an unchanged one costs nothing. The apt configuration is private to the build
# (its own source list, package lists and archive cache): the system's package
# lists are left as they are.
#
# Environment: JOBS (parallel jobs, default: the number of processors),
# TAV_STATIC_CACHE (cache directory).
set -euo pipefail

script=$(readlink -f "${BASH_SOURCE[0]}")
key=$(sha256sum "$script" | cut -c1-16)
cache=${TAV_STATIC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tav-static}
root=$cache/$key
prefix=$root/prefix
jobs=${JOBS:-$(nproc)}

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# Pinned source packages: name, version, and how much of it is used ("full":
# the upstream sources with Debian's patches; "upstream": the upstream tarball
# alone, for packages whose Debian files the archive no longer serves).
sources=(
  "util-linux 2.38.1-5+deb12u3 full"
  "harfbuzz 6.0.0+dfsg-3 full"
  "pango1.0 1.50.12+ds-1 full"
  "gdk-pixbuf 2.42.10+dfsg-1+deb12u4 full"
  "at-spi2-core 2.56.2-1+deb13u2 upstream"
  "libepoxy 1.5.10-1 upstream"
  "gtk+3.0 3.24.38-2~deb12u3 full"
  "alsa-lib 1.2.8-1 full"
  "pulseaudio 16.1+dfsg1-2 full"
  "libsdl2 2.26.5+dfsg-1 full"
  "libsdl2-mixer 2.6.2+dfsg-2 full"
)
# The suites the pinned versions come from.
suites=(
  "http://deb.debian.org/debian bookworm"
  "http://deb.debian.org/debian-security bookworm-security"
  "http://deb.debian.org/debian trixie"
  "http://deb.debian.org/debian-security trixie-security"
)
tools=(meson ninja python3 cmake autoreconf autopoint libtoolize msgfmt pkg-config dpkg-source apt-get gcc g++ xz bzip2)

fail() {
  echo "static-prefix: $*" >&2
  exit 1
}

for t in "${tools[@]}"; do
  command -v "$t" >/dev/null || fail "the build needs '$t' (tools/setup.sh installs it)"
done

mkdir -p "$root"
exec 9>"$root/.lock"
flock 9
# Another run may have finished the prefix while this one waited.
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$root/work
apt=$root/apt
mkdir -p "$work" "$prefix" "$apt/lists/partial" "$apt/archives/partial" "$work/stamps"
log=$root/build.log
echo "static-prefix: building the static libraries into $prefix (log: $log)" >&2

# All output goes to the log; a failing step shows its end.
exec 3>&2 4>&1
exec >>"$log" 2>&1
trap 'status=$?; if [ $status -ne 0 ]; then echo "static-prefix: failed (see $log); its last lines:" >&3; tail -n 30 "$log" >&3; fi' EXIT

: >"$apt/sources.list"
for s in "${suites[@]}"; do
  echo "deb-src $s main" >>"$apt/sources.list"
done
aptopts=(
  -o Dir::Etc::SourceList="$apt/sources.list"
  -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$apt/lists"
  -o Dir::Cache="$apt"
  -o Dir::Cache::Archives="$apt/archives"
  -o APT::Sandbox::User=root
)
if [ "$(id -u)" -ne 0 ]; then
  aptopts+=(-o APT::Sandbox::User="$(id -un)")
fi

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
export PATH=$prefix/bin:$PATH
export CFLAGS="-O2 -g0 -fPIC"
export CXXFLAGS="-O2 -g0 -fPIC"

step_done() { [ -f "$work/stamps/$1" ]; }
mark_done() { touch "$work/stamps/$1"; }

# The archive's index holds only the latest revision of each release, so a
# pinned revision disappears when Debian publishes a fix. The newest revision
# of the same upstream release then stands in for it: same sources and build
# options, Debian's later patches.
resolve_version() {
  local name=$1 pinned=$2 candidate best=""
  local versions
  versions=$(apt-cache "${aptopts[@]}" showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p')
  if grep -qxF -- "$pinned" <<<"$versions"; then
    echo "$pinned"
    return 0
  fi
  while read -r candidate; do
    [ -n "$candidate" ] && [ "${candidate%-*}" = "${pinned%-*}" ] || continue
    if [ -z "$best" ] || dpkg --compare-versions "$candidate" gt "$best"; then
      best=$candidate
    fi
  done <<<"$versions"
  [ -n "$best" ] && echo "$best"
}

fetch_sources() {
  step_done fetch && return
  echo "== package lists"
  apt-get "${aptopts[@]}" update -qq || fail "apt-get update of the private source lists failed"
  mkdir -p "$work/src"
  for entry in "${sources[@]}"; do
    read -r name version use <<<"$entry"
    local found
    found=$(resolve_version "$name" "$version") ||
      fail "source package $name $version is not in the archive's index any more, nor another revision of ${version%-*}; pin a version that is"
    if [ "$found" != "$version" ]; then
      echo "static-prefix: $name $version has left the archive; building $found, a later revision of the same release" >&3
      version=$found
    fi
    local dir=$work/src/$name
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "== $name $version ($use)"
    if [ "$use" = full ]; then
      (cd "$dir" && apt-get "${aptopts[@]}" source --download-only -qq "$name=$version") ||
        fail "could not download source package $name $version (a file the archive does not serve?)"
      (cd "$dir" && dpkg-source --no-check -x ./*.dsc tree) || fail "could not unpack $name $version"
    else
      (cd "$dir" && apt-get "${aptopts[@]}" source --download-only --tar-only -qq "$name=$version") ||
        fail "could not download the upstream tarball of $name $version"
      mkdir -p "$dir/tree"
      tar -xf "$dir"/*.orig.tar.* -C "$dir/tree" --strip-components=1 || fail "could not unpack $name $version"
    fi
  done
  mark_done fetch
}

src() { echo "$work/src/$1/tree"; }

# The outputs, relative to meson build directory $1, of its installed
# targets of type $2 and of the installed headers generated for them.
meson_targets() {
  meson introspect --targets "$1" | python3 -c '
import json, os, sys
build, kind = sys.argv[1], sys.argv[2]
for t in json.load(sys.stdin):
    if t["installed"] and (t["type"] == kind or
                           (t["type"] == "custom" and any(f.endswith(".h") for f in t["filename"]))):
        for f in t["filename"]:
            print(os.path.relpath(f, build))
' "$1" "$2"
}

meson_build() {
  local name=$1
  shift
  step_done "$name" && return
  echo "== build $name ($(date +%T))"
  local dir
  dir=$(src "$name")
  rm -rf "$dir/_build"
  meson setup "$dir/_build" "$dir" --prefix="$prefix" --libdir=lib --buildtype=release \
    -Ddefault_library=static --wrap-mode=nodownload "$@"
  # The libraries and the headers made for them, and their development
  # files alone: no tools, translations or data.
  ninja -C "$dir/_build" -j "$jobs" $(meson_targets "$dir/_build" "static library")
  meson install -C "$dir/_build" --no-rebuild --tags devel
  mark_done "$name"
}

build_libmount() {
  step_done util-linux && return
  echo "== build util-linux (libmount, libblkid)"
  local dir
  dir=$(src util-linux)
  (cd "$dir" && GTKDOCIZE=true autoreconf -fi &&
    ./configure --prefix="$prefix" --libdir="$prefix/lib" --disable-shared --enable-static \
      --disable-all-programs --enable-libmount --enable-libblkid --enable-libuuid \
      --without-selinux --without-systemd --without-udev --without-python --without-readline \
      --without-cap-ng --without-audit --without-btrfs --disable-nls --disable-bash-completion \
      --disable-asciidoc --disable-poman &&
    make -j "$jobs" && make install)
  mark_done util-linux
}

build_alsa() {
  step_done alsa-lib && return
  echo "== build alsa-lib"
  local dir stage
  dir=$(src alsa-lib)
  stage=$work/alsa-stage
  # The library reads the host's ALSA configuration at run time; only the
  # library and its headers go into the prefix.
  (cd "$dir" && ./configure --prefix="$prefix" --libdir="$prefix/lib" --disable-shared --enable-static \
      --with-configdir=/usr/share/alsa --with-plugindir=/nonexistent --disable-python \
      --disable-alisp --disable-old-symbols --disable-topology --without-debug &&
    make -j "$jobs" && rm -rf "$stage" && make install DESTDIR="$stage")
  cp -a "$stage$prefix/." "$prefix/"
  mark_done alsa-lib
}

# PulseAudio builds its client library only as a shared object; the objects
# of that build are gathered into one static archive instead.
build_pulse() {
  step_done pulseaudio && return
  echo "== build pulseaudio (client library)"
  local dir b
  dir=$(src pulseaudio)
  b=$dir/_build
  rm -rf "$b"
  # The client reads the host's configuration (/etc/pulse/client.conf).
  meson setup "$b" "$dir" --prefix="$prefix" --libdir=lib --sysconfdir=/etc --buildtype=release \
    -Ddaemon=false -Dclient=true -Ddoxygen=false -Dman=false -Dtests=false -Ddatabase=simple \
    -Dalsa=disabled -Dasyncns=disabled -Davahi=disabled -Dbluez5=disabled -Ddbus=disabled \
    -Delogind=disabled -Dfftw=disabled -Dglib=disabled -Dgsettings=disabled -Dgstreamer=disabled \
    -Dgtk=disabled -Dipv6=true -Djack=disabled -Dlirc=disabled -Dopenssl=disabled -Dorc=disabled \
    -Dsamplerate=disabled -Dsoxr=disabled -Dspeex=disabled -Dsystemd=disabled -Dtcpwrap=disabled \
    -Dudev=disabled -Dvalgrind=disabled -Dx11=disabled -Dwebrtc-aec=disabled -Dbashcompletiondir=no \
    -Dzshcompletiondir=no
  ninja -C "$b" -j "$jobs" $(meson_targets "$b" "shared library")
  rm -f "$prefix/lib/libpulse.a"
  ar rcs "$prefix/lib/libpulse.a" "$b"/src/libpulsecommon-*.so*.p/*.o "$b"/src/pulse/libpulse.so*.p/*.o \
    "$b"/src/pulse/libpulse-simple.so*.p/*.o
  mkdir -p "$prefix/include/pulse"
  cp "$dir"/src/pulse/*.h "$b"/src/pulse/version.h "$prefix/include/pulse/"
  local version
  version=$(sed -n 's/^#define pa_get_headers_version() ("\([0-9.]*\)").*/\1/p' "$b/src/pulse/version.h")
  for pc in libpulse libpulse-simple; do
    cat >"$prefix/lib/pkgconfig/$pc.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $pc
Description: PulseAudio client library, static
Version: ${version:-16.1}
Libs: -L\${libdir} -lpulse
Libs.private: -lpthread -lrt -lm
Cflags: -I\${includedir} -D_REENTRANT
EOF
  done
  mark_done pulseaudio
}

build_sdl() {
  step_done libsdl2 && return
  echo "== build SDL2 (audio only: ALSA, PulseAudio, disk, dummy)"
  local dir
  dir=$(src libsdl2)
  rm -rf "$dir/_build"
  cmake -S "$dir" -B "$dir/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_VIDEO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_LOADSO=OFF -DSDL_X11=OFF -DSDL_WAYLAND=OFF -DSDL_KMSDRM=OFF -DSDL_OPENGL=OFF \
    -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_DBUS=OFF -DSDL_IBUS=OFF -DSDL_LIBUDEV=OFF -DSDL_RPI=OFF \
    -DSDL_VIVANTE=OFF -DSDL_DIRECTFB=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF \
    -DSDL_ALSA=ON -DSDL_ALSA_SHARED=OFF -DSDL_PULSEAUDIO=ON -DSDL_PULSEAUDIO_SHARED=OFF \
    -DSDL_PIPEWIRE=OFF -DSDL_JACK=OFF -DSDL_SNDIO=OFF -DSDL_NAS=OFF -DSDL_ESD=OFF -DSDL_ARTS=OFF \
    -DSDL_OSS=OFF -DSDL_LIBSAMPLERATE=OFF -DSDL_DISKAUDIO=ON -DSDL_DUMMYAUDIO=ON
  cmake --build "$dir/_build" -j "$jobs"
  cmake --install "$dir/_build"
  grep -q 'SDL_AUDIO_DRIVER_PULSEAUDIO 1' "$dir/_build/include/SDL_config.h" ||
    grep -rq 'SDL_AUDIO_DRIVER_PULSEAUDIO 1' "$dir/_build" || fail "SDL2 was configured without its PulseAudio back end"
  mark_done libsdl2
}

build_sdl_mixer() {
  step_done libsdl2-mixer && return
  echo "== build SDL2_mixer (built-in decoders)"
  local dir
  dir=$(src libsdl2-mixer)
  rm -rf "$dir/_build"
  cmake -S "$dir" -B "$dir/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=ON \
    -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_FLAC_DRFLAC=ON \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_MIDI=ON -DSDL2MIXER_MIDI_FLUIDSYNTH=OFF -DSDL2MIXER_MIDI_NATIVE=OFF \
    -DSDL2MIXER_MIDI_TIMIDITY=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_WAVPACK=OFF
  cmake --build "$dir/_build" -j "$jobs"
  cmake --install "$dir/_build"
  # The static build installs no pkg-config file.
  cat >"$prefix/lib/pkgconfig/SDL2_mixer.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_mixer
Description: mixer library for SDL, static
Version: 2.6.2
Requires: sdl2 >= 2.0.9
Libs: -L\${libdir} -lSDL2_mixer
Cflags: -I\${includedir}/SDL2
EOF
  mark_done libsdl2-mixer
}

# Debian's static D-Bus library (reached through the accessibility bridge)
# asks for two functions of libsystemd, which has no static archive; only a
# D-Bus server calls them.
build_systemd_stub() {
  step_done systemd-stub && return
  echo "== build the libsystemd stub"
  cat >"$work/sd-stub.c" <<'C'
/* No sockets are passed to this program. */
int sd_listen_fds(int unset_environment) { (void)unset_environment; return 0; }
int sd_is_socket(int fd, int family, int type, int listening)
{
  (void)fd; (void)family; (void)type; (void)listening;
  return 0;
}
C
  gcc -O2 -c "$work/sd-stub.c" -o "$work/sd-stub.o"
  rm -f "$prefix/lib/libsystemd.a"
  ar rcs "$prefix/lib/libsystemd.a" "$work/sd-stub.o"
  mark_done systemd-stub
}

# pkg-config files that would pull in what the program must not load or has
# no static archive of.
fix_pkgconfig() {
  sed -i 's/^Requires.private:.*gl.*$//' "$prefix/lib/pkgconfig/epoxy.pc"
  sed -i 's/-DG_LOG_DOMAIN=[^ ]*//' "$prefix/lib/pkgconfig/atspi-2.pc"
}

fetch_sources
build_libmount
meson_build harfbuzz -Dglib=enabled -Dfreetype=enabled -Dcairo=disabled -Dgobject=disabled -Dicu=disabled \
  -Dgraphite2=disabled -Dintrospection=disabled -Dtests=disabled -Ddocs=disabled -Dbenchmark=disabled \
  -Dchafa=disabled
meson_build pango1.0 -Dintrospection=disabled -Dgtk_doc=false -Dinstall-tests=false -Dlibthai=disabled -Dxft=disabled -Dcairo=enabled -Dfreetype=enabled \
  -Dfontconfig=enabled
meson_build gdk-pixbuf -Dpng=enabled -Djpeg=enabled -Dtiff=disabled -Dbuiltin_loaders=all \
  -Dintrospection=disabled -Dgtk_doc=false -Dman=false -Dinstalled_tests=false -Dtests=false \
  -Dgio_sniffing=false
meson_build at-spi2-core -Dintrospection=disabled -Ddocs=false -Duse_systemd=false -Dx11=disabled
meson_build libepoxy -Dglx=yes -Degl=no -Dx11=true -Dtests=false -Ddocs=false
fix_pkgconfig
meson_build gtk+3.0 -Dx11_backend=true -Dwayland_backend=false -Dbroadway_backend=false -Dwin32_backend=false \
  -Dquartz_backend=false -Dprint_backends=file -Dcolord=no -Dintrospection=false -Ddemos=false \
  -Dexamples=false -Dtests=false -Dinstalled_tests=false -Dgtk_doc=false -Dman=false -Dbuiltin_immodules=all \
  -Dxinerama=yes -Dcloudproviders=false -Dprofiler=false -Dtracker3=false
build_alsa
build_pulse
build_sdl
build_sdl_mixer
build_systemd_stub
fix_pkgconfig

# The compiled GSettings schemas the toolkit's dialogs read.
mkdir -p "$prefix/share/glib-2.0/schemas"
cp "$(src gtk+3.0)"/gtk/org.gtk.*.gschema.xml "$prefix/share/glib-2.0/schemas/"
glib-compile-schemas "$prefix/share/glib-2.0/schemas"

rm -rf "$work"
# Prefixes built by earlier versions of this script are no longer used.
for old in "$cache"/*/; do
  [ "${old%/}" = "$root" ] || [ -L "${old%/}" ] && continue
  [ -f "${old}prefix/.complete" ] && rm -rf "${old:?}"
done
touch "$prefix/.complete"
echo "static-prefix: done" >&3
echo "$prefix" >&4
