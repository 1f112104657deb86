#!/usr/bin/env bash
# The Win32 form view's tests (velmo_win32_view_tests.exe) under Wine on a
# private X server, in a Wine prefix of their own.
#   usage: view_test.sh VIEW_TESTS_EXE
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
harness_init "$1" "$1"
(cd "$workDir" && wine_run "$1") || fail "the form view's tests failed"
log "PASS"
