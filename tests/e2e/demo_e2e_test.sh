#!/usr/bin/env bash
# The README's first command as a new user meets it without a display: the headless demo
# (./dev demo's own scene, with its own time limit) must reach its end: the phone receives the
# orders, asks for them with 改价改价 and gets the list, changes a price with 改价 1001 -10 and
# gets the result and the list after it.
#   demo_e2e_test.sh BUILD_WIN_DIR
# Exits 77 (skipped) when Chromium or the marketplace simulator is missing.
set -euo pipefail
WIN=$(cd "$1" && pwd)
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
[ -x /usr/bin/chromium ] || { echo "SKIPPED: /usr/bin/chromium is not installed"; exit 77; }
[ -x "$WIN/../native/tools/marketsim/marketsim" ] ||
  { echo "SKIPPED: no marketplace simulator beside $WIN"; exit 77; }
SSZ_BUILD=$(dirname "$WIN") SSZ_DEMO_HEADLESS=1 exec "$ROOT/dev" _demo
