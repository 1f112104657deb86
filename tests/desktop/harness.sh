# Shared harness of the whole-program tests, sourced by each test script.
#
# Gives each test a private X server, a private session bus (and, on request,
# the accessibility bus and an input method), a private home, settings and
# data folder, and a temporary working folder for the game. Every process
# started here is recorded with its PID and stopped by that PID when the
# test ends, whatever the outcome.
#
# Exit status 77 means "skipped" (CTest SKIP_RETURN_CODE).

set -euo pipefail

readonly harnessSkip=77
readonly harnessDir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
readonly harnessPython=/usr/bin/python3 # the system interpreter, which has PyGObject

harnessPids=()  # processes started by this test, in start order
harnessNames=() # a name for each, for the log
harnessTmp=""

log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}
skip() {
    printf 'SKIP: %s\n' "$*"
    exit "$harnessSkip"
}

# Skips the test unless every named command is available.
need_commands() {
    local cmd
    for cmd in "$@"; do
        command -v "$cmd" >/dev/null 2>&1 || skip "'$cmd' is not installed (scripts/install-deps.sh installs it)"
    done
}

need_python_module() {
    [[ -x "$harnessPython" ]] || skip "$harnessPython is missing"
    "$harnessPython" -c "$1" >/dev/null 2>&1 || skip "$2"
}

# harness_init GAME_BINARY: the private folders and environment.
harness_init() {
    velmoBin="$1"
    [[ -x "$velmoBin" ]] || fail "game binary '$velmoBin' is not an executable file"
    need_commands Xvfb xauth xdotool xwininfo xprop dbus-daemon

    harnessTmp="$(mktemp -d "${TMPDIR:-/tmp}/velmo-xvfb.XXXXXXXX")"
    trap harness_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    # Marks the processes of this run, so that anything they left behind
    # (daemons started on demand) can be found and stopped at the end.
    export VELMO_HARNESS_RUN="$harnessTmp"

    export HOME="$harnessTmp/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    export XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache"
    export XDG_RUNTIME_DIR="$harnessTmp/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 0700 "$XDG_RUNTIME_DIR"
    workDir="$harnessTmp/work"
    mkdir -p "$workDir"

    export LANG=C.UTF-8
    unset LC_ALL LANGUAGE WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS \
        AT_SPI_BUS_ADDRESS QT_IM_MODULE XMODIFIERS GTK_IM_MODULE QT_ACCESSIBILITY \
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
        QT_AUTO_SCREEN_SCALE_FACTOR QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
    export QT_QPA_PLATFORM=xcb
    log "private folder $harnessTmp"
}

harness_track() {
    harnessPids+=("$1")
    harnessNames+=("$2")
    log "started $2 (PID $1)"
}

# is_running PID: the process exists and has not ended (a child that ended
# stays a zombie until it is reaped).
is_running() {
    local state
    state="$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" || return 1
    [[ -n "$state" && "$state" != "Z" ]]
}

# harness_stop PID: SIGTERM, then SIGKILL after five seconds; reaps it.
harness_stop() {
    local pid="$1" i
    if is_running "$pid"; then
        kill -TERM "$pid" 2>/dev/null || true
        for ((i = 0; i < 50; i++)); do
            is_running "$pid" || break
            sleep 0.1
        done
        if is_running "$pid"; then
            log "PID $pid ignored SIGTERM; sending SIGKILL"
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    wait "$pid" 2>/dev/null || true
}

# Processes started on demand by the ones above (the accessibility bus and
# its registry, the conversion server of the input method) carry this run's
# marker in their environment; stop any that outlived their parent.
harness_stop_leftovers() {
    local dir pid entry
    local -a environment
    for dir in /proc/[0-9]*; do
        pid="${dir#/proc/}"
        [[ "$pid" == "$$" || "$pid" == "$BASHPID" ]] && continue
        environment=()
        { mapfile -d '' -t environment <"$dir/environ"; } 2>/dev/null || continue
        for entry in "${environment[@]}"; do
            if [[ "$entry" == "VELMO_HARNESS_RUN=$harnessTmp" ]]; then
                log "stopping leftover PID $pid ($(cat "$dir/comm" 2>/dev/null || echo '?'))"
                harness_stop "$pid"
                break
            fi
        done
    done
}

harness_cleanup() {
    local rc=$? i
    trap - EXIT INT TERM
    set +e
    for ((i = ${#harnessPids[@]} - 1; i >= 0; i--)); do
        harness_stop "${harnessPids[i]}"
    done
    if [[ -n "$harnessTmp" ]]; then
        harness_stop_leftovers
        if ((rc != 0 && rc != harnessSkip)); then
            local logfile
            for logfile in "$harnessTmp"/*.log; do
                [[ -s "$logfile" ]] || continue
                printf '\n----- %s -----\n' "$(basename "$logfile")"
                tail -n 60 "$logfile"
            done
        fi
        rm -rf "$harnessTmp"
    fi
    exit "$rc"
}

# Waits up to $2 seconds (default 10) for the file $1 to be non-empty.
wait_for_file() {
    local file="$1" seconds="${2:-10}" i
    for ((i = 0; i < seconds * 20; i++)); do
        [[ -s "$file" ]] && return 0
        sleep 0.05
    done
    return 1
}

# A private X server on a free display with its own authorization cookie.
harness_start_x() {
    local display pid attempt cookie
    export XAUTHORITY="$harnessTmp/Xauthority"
    cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
    display=$((100 + $$ % 400))
    for ((attempt = 0; attempt < 20; attempt++, display++)); do
        if [[ -e "/tmp/.X11-unix/X$display" || -e "/tmp/.X$display-lock" ]]; then
            continue
        fi
        : >"$XAUTHORITY"
        xauth -q -f "$XAUTHORITY" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie"
        rm -f "$harnessTmp/xvfb-ready"
        Xvfb ":$display" -nolisten tcp -auth "$XAUTHORITY" -screen 0 ${harnessScreen:-1280x1024x24} \
            -displayfd 3 3>"$harnessTmp/xvfb-ready" >"$harnessTmp/xvfb.log" 2>&1 &
        pid=$!
        local i
        for ((i = 0; i < 200; i++)); do
            [[ -s "$harnessTmp/xvfb-ready" ]] && break
            is_running "$pid" || break
            sleep 0.05
        done
        if [[ -s "$harnessTmp/xvfb-ready" ]]; then
            harness_track "$pid" "Xvfb :$display"
            export DISPLAY=":$display"
            return 0
        fi
        harness_stop "$pid" # display taken meanwhile, or the server failed: try the next
    done
    fail "could not start Xvfb (see xvfb.log)"
}

# A private session bus that activates nothing by itself: every service on
# it is started, recorded and stopped by this harness.
harness_start_bus() {
    local config="$harnessTmp/session-bus.conf" pid
    cat >"$config" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$XDG_RUNTIME_DIR</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    dbus-daemon --config-file="$config" --nofork --nopidfile --print-address=3 \
        3>"$harnessTmp/bus-address" >"$harnessTmp/dbus.log" 2>&1 &
    pid=$!
    wait_for_file "$harnessTmp/bus-address" 10 || fail "the session bus did not start"
    harness_track "$pid" "dbus-daemon"
    DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$harnessTmp/bus-address")"
    export DBUS_SESSION_BUS_ADDRESS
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
    local logname="${1:-game}" i ids
    (cd "$workDir" && exec "$velmoBin") >"$harnessTmp/$logname.log" 2>&1 &
    gamePid=$!
    harness_track "$gamePid" "velmo"
    gameWindow=""
    for ((i = 0; i < 600; i++)); do
        ids="$(xdotool search --onlyvisible --name '^Velmo$' 2>/dev/null || true)"
        if [[ -n "$ids" ]]; then
            gameWindow="$(head -n 1 <<<"$ids")"
            break
        fi
        is_running "$gamePid" || fail "the game exited before its window appeared"
        sleep 0.1
    done
    [[ -n "$gameWindow" ]] || fail "no visible window named 'Velmo' within 60 s"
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

# wait_for_exit PID SECONDS: waits for a game process to end; sets exitStatus.
wait_for_exit() {
    local pid="$1" seconds="$2" i
    for ((i = 0; i < seconds * 10; i++)); do
        if ! is_running "$pid"; then
            exitStatus=0
            wait "$pid" || exitStatus=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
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
