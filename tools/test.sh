#!/usr/bin/env bash
# Installs what is missing, builds, starts a loopback Firebird server and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# A short fuzzing run over the parsers of outside text: no input may crash or hang them.
bash tools/fuzz.sh "${MORVINT_FUZZ_SECONDS:-15}"
bash tools/firebird-server.sh start
trap 'bash tools/firebird-server.sh stop' EXIT
export MORVINT_TEST_SERVER=127.0.0.1
export MORVINT_TEST_PASSWORD="${MORVINT_TEST_PASSWORD:-ploverhut}"
ctest --test-dir build --output-on-failure -j "$(nproc)"
