#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root) and builds into ./build, or into the folder named
# by MORVINT_BUILD_DIR (tools/run.sh: build-run). Arguments go to CMake (tools/test.sh passes
# -DMORVINT_WERROR=ON, tools/run.sh -DMORVINT_TESTS=OFF). ccache is used when it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/packages.sh
dir="${MORVINT_BUILD_DIR:-build}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Line tables and function names (-g1) are enough for a backtrace; full debug information would
# double the build's time. Configure with -DCMAKE_BUILD_TYPE=Debug to step through the code.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "${launcher[@]}" "$@"
cmake --build "$dir" -j "$(nproc)"
