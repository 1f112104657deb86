# Harness of the Linux edition's whole-program tests, sourced by each test
# script, on the shared kit (tests/support: the X server, the window
# manager, the processes recorded and stopped by PID, the record line).
#
# Gives each test a private X server, a private session bus (and, on request,
# the accessibility bus and an input method), a private home, settings and
# data folder, and a temporary working folder for the game.
#
# Exit status 77 means "skipped" (CTest SKIP_RETURN_CODE).

source "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/inputmethod.sh"

readonly harnessDir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# harness_init GAME_BINARY: the private folders and environment.
harness_init() {
    velmoBin="$1"
    [[ -x "$velmoBin" ]] || fail "game binary '$velmoBin' is not an executable file"
    need_commands Xvfb xauth xdotool xwininfo xprop dbus-daemon

    harness_make_tmp xvfb

    harness_private_home
    workDir="$harnessTmp/work"
    mkdir -p "$workDir"
    export QT_QPA_PLATFORM=xcb
}

# The accessibility bus, through which the tests read the game's labels.
harness_start_atspi() {
    local launcher=/usr/libexec/at-spi-bus-launcher pid i
    [[ -x "$launcher" ]] || skip "the AT-SPI bus launcher is not installed (at-spi2-core)"
    need_python_module "import gi; gi.require_version('Atspi', '2.0'); from gi.repository import Atspi" \
        "PyGObject with the Atspi typelib is not installed (python3-gi, gir1.2-atspi-2.0)"
    "$launcher" --launch-immediately --a11y=1 >"$harnessTmp/atspi.log" 2>&1 &
    pid=$!
    harness_track "$pid" "at-spi-bus-launcher"
    for ((i = 0; i < 100; i++)); do
        if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1; then
            export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
            return 0
        fi
        is_running "$pid" || break
        sleep 0.1
    done
    fail "the accessibility bus did not start (see atspi.log)"
}

# harness_start_game [LOGNAME]: starts the game in the working folder and
# waits for its main window. Sets gamePid and gameWindow.
harness_start_game() {
    local logname="${1:-game}"
    (cd "$workDir" && exec "$velmoBin") >"$harnessTmp/$logname.log" 2>&1 &
    gamePid=$!
    harness_track "$gamePid" "velmo"
    wait_for_window "$gamePid" 60 --onlyvisible --name '^Velmo$' ||
        fail "no visible window named 'Velmo' within 60 s"
    gameWindow="$foundWindow"
    log "game window $gameWindow"
    # Without a window manager the keyboard follows the pointer; both the
    # pointer and the focus are put on the game window.
    xdotool mousemove --window "$gameWindow" 366 300
    xdotool windowfocus --sync "$gameWindow" 2>/dev/null || true
}

# window_geometry WINDOW: sets winX, winY (outer top-left on the screen),
# winWidth and winHeight, as the X server reports them.
window_geometry() {
    local info
    info="$(xwininfo -id "$1")"
    winX="$(awk -F: '/Absolute upper-left X/ {gsub(/ /, "", $2); print $2}' <<<"$info")"
    winY="$(awk -F: '/Absolute upper-left Y/ {gsub(/ /, "", $2); print $2}' <<<"$info")"
    winWidth="$(awk -F: '/^ *Width/ {gsub(/ /, "", $2); print $2}' <<<"$info")"
    winHeight="$(awk -F: '/^ *Height/ {gsub(/ /, "", $2); print $2}' <<<"$info")"
}

# Sends the window the window manager's close request (WM_DELETE_WINDOW),
# as the close box does, so that the program runs its own closing steps.
close_window() {
    "$harnessPython" "$harnessDir/xwindow.py" close "$1"
}

# The game's settings file, in the private configuration folder.
settingsFile() { printf '%s/Velmo/Velmo.conf' "$XDG_CONFIG_HOME"; }

# settings_value SECTION KEY: the value stored in the settings file, or empty.
settings_value() {
    local file
    file="$(settingsFile)"
    [[ -f "$file" ]] || return 0
    awk -v section="[$1]" -v key="$2" '
        /^\[/ { inside = ($0 == section); next }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2) }
    ' "$file"
}

# atspi ARGS...: the accessibility helper, on the game's process.
atspi() {
    "$harnessPython" "$harnessDir/atspi_game.py" --pid "$gamePid" --window "$gameWindow" "$@"
}
