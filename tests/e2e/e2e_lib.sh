# What every end-to-end script under Wine needs: twips to pixels, a work folder removed at
# the end with every process started, a failure with a picture of the screen, waits that
# poll for what can be observed. Source it after setting WIN (the Windows build folder) and
# SHOTS (a folder for pictures, or empty). A script may define on_cleanup and on_failure
# for steps of its own.
# The build's Wine: its private prefix, code page 936, no Mono or Gecko.
export WINEPREFIX=$WIN/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
DPI=${SSZ_DPI:-96}  # the screen resolution of the prefix (Wine: 96, 15 twips per pixel)

px() { echo $(( ($1 * DPI + 720) / 1440 )); }

# A unique work folder, removed at the end with every process the script started.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/ssz_e2e.XXXXXX")
PIDS=()
# Processes whose command line names the work folder: programs started through the shell
# (open_hidden.exe) or by another program, which PIDS cannot hold, and the browser they start.
work_processes() { pgrep -f -- "$(basename "$WORK")" || true; }
no_work_processes() { [ -z "$(work_processes)" ]; }
cleanup() {
  declare -F on_cleanup >/dev/null && on_cleanup
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  # Left running, they would hold the test's output open and show windows in later tests.
  local p
  for p in $(work_processes); do kill "$p" 2>/dev/null || true; done
  wait_for 10 no_work_processes ||
    for p in $(work_processes); do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$WORK" || true
}
trap cleanup EXIT

# A failure leaves a picture of the screen: in SHOTS, else in the build folder's Testing/.
fail() {
  local picture=${SHOTS:-$WIN/Testing}/$(basename "$0" .sh)_failure.png
  echo "FAIL: $*" >&2
  mkdir -p "$(dirname "$picture")" && import -window root "$picture" 2>/dev/null &&
    echo "the screen at the failure: $picture" >&2
  declare -F on_failure >/dev/null && on_failure
  exit 1
}

# A command that fails outside a test of its result fails the script with a word and a picture.
set -E
trap 'fail "stopped at line $LINENO: $BASH_COMMAND"' ERR

# Polls `test_fn args` until it holds, at most $1 seconds.
wait_for() {
  local seconds=$1; shift
  local until=$((SECONDS + seconds))
  while ((SECONDS < until)); do
    if "$@"; then return 0; fi
    sleep 0.2
  done
  return 1
}

process_ended() { ! kill -0 "$1" 2>/dev/null; }
# Starts a second copy of a program (arguments passed on) from FOLDER, where the first one
# runs, and waits until it has ended by itself: one copy of each program per folder.
second_copy_ends() {  # FOLDER PROGRAM [ARGS...]
  local folder=$1; shift
  (cd "$folder" && exec wine "$@") >/dev/null 2>&1 &
  local second=$!
  PIDS+=("$second")
  wait_for 30 process_ended "$second" || fail "a second $1 kept running"
}
