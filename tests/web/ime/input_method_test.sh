#!/usr/bin/env bash
# The browser edition played through a real Japanese input method: Debian's
# Chromium and Firefox ESR in windows (not headless) on a private X server
# with a window manager, a private session bus, fcitx5 set up for Mozc, and
# GTK 3's fcitx5 module, which both browsers take their input method through
# on X11 (GTK_IM_MODULE). input_method.test.mjs drives them; the site is
# served on 127.0.0.1 with a port the system chooses.
#
# The conversion server of Mozc refuses to run as root: run as root, the
# test copies the site, the driver and itself to a temporary folder and runs
# there as an unprivileged test user (created when missing).
#   usage: input_method_test.sh SITE_FOLDER
# Exit status 77: skipped, when a program it needs is not installed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
source "$root/tests/support/xsession.sh"
source "$root/tests/support/inputmethod.sh"

if [[ "${1:-}" != --as-user ]]; then
    site="${1:-}"
    [[ -f "$site/index.html" && -f "$site/velmo.wasm" ]] ||
        fail "no built site in '$site' (scripts/build-web.sh builds one)"
    if [[ ! -d "$root/node_modules/playwright-core" ||
        ! -d "$root/node_modules/puppeteer-core" ]]; then
        need_commands npm
        (cd "$root" && npm ci --no-audit --no-fund)
    fi
fi
if [[ "${1:-}" != --as-user && "$(id -u)" == 0 ]]; then
    stage="$(mktemp -d "${TMPDIR:-/tmp}/velmo-webime.XXXXXXXX")"
    mkdir -p "$stage/node_modules" "$stage/tests/web/browser" "$stage/tests/web/ime" \
        "$stage/tests/support"
    cp -r "$site" "$stage/site"
    cp -r "$root/node_modules/." "$stage/node_modules/"
    cp "$root/tests/web/browser"/*.mjs "$stage/tests/web/browser/"
    cp "$here"/* "$stage/tests/web/ime/"
    cp "$root/tests/support"/*.sh "$stage/tests/support/"
    harness_run_as_test_user "$stage" "$stage/tests/web/ime/input_method_test.sh" "$stage/site"
fi
[[ "${1:-}" == --as-user ]] && shift
site="$(cd "$1" && pwd)"

need_commands Xvfb xauth xdotool dbus-daemon node chromium firefox-esr
compgen -G "/usr/lib/*/gtk-3.0/3.0.0/immodules/im-fcitx5.so" >/dev/null ||
    skip "the fcitx5 module of GTK 3 is not installed (fcitx5-frontend-gtk3)"

harness_make_tmp webime
harness_private_home
harness_start_x
# The window manager gives the browser's window the keyboard focus, and
# with it the input method's focus.
harness_start_window_manager
harness_start_bus
harness_start_fcitx5_mozc
export GTK_IM_MODULE=fcitx XMODIFIERS=@im=fcitx

VELMO_SITE="$site" node --test --test-concurrency=1 "$here/input_method.test.mjs"
log "PASS"
