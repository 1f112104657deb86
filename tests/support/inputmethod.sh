# shellcheck shell=bash
# The whole-program tests' input method kit, sourced by the tests that type
# through a real Japanese input method (fcitx5 with Mozc): a private home and
# session bus, fcitx5 set up for Mozc without asking, and the unprivileged
# user such a test runs as when started as root. Everything started is
# recorded and stopped by PID (processes.sh).

source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

# The unprivileged user of the tests that cannot run as root: the conversion
# server of Mozc exits at once, silently, when run as root.
readonly harnessTestUser=velmo-test

# harness_run_as_test_user STAGE SCRIPT ARGS...: runs `bash SCRIPT --as-user
# ARGS...` as the unprivileged test user (created when missing) with a clean
# environment, TMPDIR in STAGE, a folder the caller has filled with
# everything the script needs. Removes STAGE at the end and exits with the
# script's status. Skips when the user cannot be had.
harness_run_as_test_user() {
    local stage="$1" script="$2" cmd rc=0
    shift 2
    for cmd in runuser useradd; do
        command -v "$cmd" >/dev/null 2>&1 || {
            rm -rf "$stage"
            skip "running as root needs '$cmd' to switch to an unprivileged user"
        }
    done
    if ! id -u "$harnessTestUser" >/dev/null 2>&1; then
        log "creating the unprivileged test user '$harnessTestUser'"
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$harnessTestUser" || {
            rm -rf "$stage"
            skip "could not create the test user '$harnessTestUser'"
        }
    fi
    chown -R "$harnessTestUser:" "$stage"
    chmod 0755 "$stage"
    asUserStage="$stage"
    asUserChild=""
    # shellcheck disable=SC2317  # runs from the trap
    as_user_finish() {
        local status=$?
        if [[ -n "$asUserChild" ]] && kill -0 "$asUserChild" 2>/dev/null; then
            kill -TERM "$asUserChild" 2>/dev/null || true
            wait "$asUserChild" 2>/dev/null || true
        fi
        rm -rf "$asUserStage"
        exit "$status"
    }
    trap as_user_finish EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    runuser -u "$harnessTestUser" -- env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
        TMPDIR="$stage" bash "$script" --as-user "$@" &
    asUserChild=$!
    wait "$asUserChild" || rc=$?
    asUserChild=""
    exit "$rc"
}

# harness_private_home: a home, configuration, data, cache and runtime
# folder of the test's own (in harnessTmp), a UTF-8 locale, and none of the
# caller's desktop session, bus, input method or toolkit settings.
harness_private_home() {
    export HOME="$harnessTmp/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    export XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache"
    export XDG_RUNTIME_DIR="$harnessTmp/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 0700 "$XDG_RUNTIME_DIR"
    export LANG=C.UTF-8
    unset LC_ALL LANGUAGE WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS \
        AT_SPI_BUS_ADDRESS QT_IM_MODULE XMODIFIERS GTK_IM_MODULE QT_ACCESSIBILITY \
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
        QT_AUTO_SCREEN_SCALE_FACTOR QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
}

# A private session bus that activates nothing by itself: every service on
# it is started, recorded and stopped by the test. Needs XDG_RUNTIME_DIR.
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

# fcitx_call METHOD: calls a method of fcitx5's controller on the session
# bus and prints the reply.
fcitx_call() {
    dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller \
        "org.fcitx.Fcitx.Controller1.$1" 2>/dev/null
}

# harness_start_fcitx5_mozc: fcitx5 on the test's X server and session bus,
# set up without asking: one group with the US keyboard and Mozc, Mozc the
# input method used when the input is switched on. Waits until it offers
# Mozc; skips when fcitx5 or Mozc is missing or does not come up.
harness_start_fcitx5_mozc() {
    local i
    need_commands fcitx5 dbus-send
    [[ -f /usr/share/fcitx5/addon/mozc.conf ]] || skip "Mozc for fcitx5 is not installed (fcitx5-mozc)"
    mkdir -p "$XDG_CONFIG_HOME/fcitx5"
    cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
    fcitx5 --disable=wayland,waylandim,kimpanel,notificationitem,notifications,clipboard,emoji,quickphrase,spell,unicode,ibusfrontend,fcitx4frontend,imselector \
        >"$harnessTmp/fcitx5.log" 2>&1 &
    harness_track $! fcitx5
    mozc_offered() {
        local methods
        methods="$(fcitx_call AvailableInputMethods)" || return 1
        [[ "$methods" == *'string "mozc"'* ]]
    }
    # The Mozc add-on loads a moment after fcitx5 answers on the bus.
    for ((i = 0; i < 150; i++)); do
        mozc_offered && break
        sleep 0.1
    done
    fcitx_call CurrentInputMethod >/dev/null || skip "fcitx5 did not come up on the private session bus"
    mozc_offered || skip "fcitx5 runs but offers no Mozc input method"
}
