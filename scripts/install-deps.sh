#!/usr/bin/env bash
# Installs the Debian 12 packages that Velmo needs, by purpose. Installs
# only what is missing (quick when everything is there); runs apt-get
# through sudo when not root.
#   usage: scripts/install-deps.sh [run|test|windows|web|all]...
#     run      building and playing the Linux edition (scripts/run.sh)
#     test     the tests, checks, fuzz targets, benchmarks and the Debian
#              package (scripts/test.sh, beside run and windows)
#     windows  cross-building the Windows edition and testing it under Wine
#     web      building the browser edition and testing it in a browser
#     all      every group (the default; scripts/test.sh)
set -euo pipefail

run=(
    # Build
    build-essential cmake ninja-build pkg-config
    # Qt 6: widgets, D-Bus, the X11 platform plugin, multimedia (the beep
    # sound), the SVG icon
    qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libqt6multimedia6 libqt6svg6
    # Music: FluidSynth with its ALSA, GLib and PulseAudio headers, the
    # game's default General MIDI soundfont (the small TimGM6mb)
    libfluidsynth-dev libasound2-dev libglib2.0-dev libpulse-dev timgm6mb-soundfont
    # fontconfig, started beside Qt
    libfontconfig-dev
    # Japanese fonts: proportional and fixed gothic, rounded
    fonts-ipafont-gothic fonts-motoya-l-maruberi
    # Opening the manual in the desktop's viewer
    xdg-utils
)
test=(
    # The larger soundfont the music device also finds, and full CJK coverage
    fluid-soundfont-gm fonts-noto-cjk
    # Unit tests, benchmarks, formatting and lint checks
    googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy
    # The Debian package and its checks: packaging tools, lintian, the
    # AppStream and desktop-entry validators, man for the manual pages
    debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils man-db
    # Whole-program tests: X server and tools, session bus, accessibility bus
    # and its Python bindings, Japanese input method for Qt 6 and for GTK 3
    # (which Chromium takes its input method through on X11)
    xvfb xauth xdotool x11-utils x11-xserver-utils dbus at-spi2-core python3-gi
    gir1.2-atspi-2.0 fcitx5 fcitx5-mozc fcitx5-frontend-qt6 fcitx5-frontend-gtk3
    # A window manager, for the window placement checks
    openbox
    # Whole-program benchmark: XDamage from Python, a private sound server
    python3-xlib pulseaudio
    # Fuzz targets: clang with libFuzzer and the sanitizer runtimes, and the
    # symbolizer for their reports
    clang-14 libclang-rt-14-dev llvm-14
)
windows=(
    # The mingw-w64 cross compiler (its POSIX-threads variant is named in the
    # toolchain file), Wine to run the tests, NSIS for the installer, zip,
    # ImageMagick for the icon and the screenshots
    g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis zip imagemagick
)
web=(
    # Emscripten (on clang 14) for the browser edition, CMake and Ninja to
    # build it, the small General MIDI soundfont its music plays with, and
    # Chromium with its driver and Firefox ESR to play it and run its tests,
    # driven from Node.js by the npm packages that package-lock.json pins
    emscripten cmake ninja-build timgm6mb-soundfont chromium chromium-driver firefox-esr nodejs
)

groups=("$@")
((${#groups[@]} > 0)) || groups=(all)
packages=()
for group in "${groups[@]}"; do
    case "$group" in
        run) packages+=("${run[@]}") ;;
        test) packages+=("${run[@]}" "${test[@]}") ;;
        windows) packages+=("${windows[@]}") ;;
        web) packages+=("${web[@]}") ;;
        all) packages+=("${run[@]}" "${test[@]}" "${windows[@]}" "${web[@]}") ;;
        *)
            echo "usage: scripts/install-deps.sh [run|test|windows|web|all]..." >&2
            exit 2
            ;;
    esac
done
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)
# npm comes with Node.js from elsewhere; Debian's Node.js has it apart.
case " ${packages[*]} " in
    *" nodejs "*) command -v npm >/dev/null 2>&1 || packages+=(npm) ;;
esac

missing=()
for package in "${packages[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
    echo "install-deps: all ${#packages[@]} packages of ${groups[*]} are installed"
    exit 0
fi

if [[ "$(id -u)" == 0 ]]; then
    asRoot=(env)
elif command -v sudo >/dev/null 2>&1; then
    asRoot=(sudo env)
else
    echo "install-deps: missing packages: ${missing[*]}" >&2
    echo "install-deps: not root and sudo is not available; install them as root" >&2
    exit 1
fi

echo "install-deps: installing ${#missing[@]} missing packages: ${missing[*]}"
echo "install-deps: apt-get update"
"${asRoot[@]}" DEBIAN_FRONTEND=noninteractive apt-get update -q
echo "install-deps: apt-get install"
"${asRoot[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
echo "install-deps: done"
