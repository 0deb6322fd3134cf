#!/usr/bin/env bash
# Makes pictures of the start dialog and the main window of a first start (no settings, no database) on a virtual
# X display: build/tests/app/first-start-*.png, or in the folder given as argument.
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-$PWD/build/tests/app}"
mkdir -p "$out"
cmake --build build -j4 --target test_firststart
export MORVINT_SCREENSHOT_DIR="$(cd "$out" && pwd)"
export QT_QPA_PLATFORM=xcb
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  xvfb-run -a -s "-screen 0 1600x1200x24" build/tests/app/test_firststart
echo "main window: $MORVINT_SCREENSHOT_DIR/first-start-main-window.png"
