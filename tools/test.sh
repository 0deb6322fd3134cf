#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, starts a private loopback Firebird
# server and runs every test. The same suite under the sanitizers, with a short fuzzing run, is
# tools/sanitize.sh; CI (.ci/run) runs both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh -DMORVINT_WERROR=ON
# The server's folder, port, pid and log are this run's own (see tools/firebird-server.sh).
export MORVINT_TEST_PASSWORD="${MORVINT_TEST_PASSWORD:-ploverhut}"
fbroot=$(mktemp -d "$PWD/build/firebird-test.XXXXXX")
trap 'bash tools/firebird-server.sh stop "$fbroot"' EXIT
MORVINT_TEST_SERVER=$(bash tools/firebird-server.sh start "$fbroot")
export MORVINT_TEST_SERVER
ctest --test-dir build --output-on-failure -j "$(nproc)"
