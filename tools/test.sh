#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, starts a private loopback Firebird
# server and runs every test, then once more under the sanitizers (tools/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh -DMORVINT_WERROR=ON
# A short fuzzing run over the parsers of outside text: no input may crash or hang them.
bash tools/fuzz.sh "${MORVINT_FUZZ_SECONDS:-15}"
# The server's folder, port, pid and log are this run's own (see tools/firebird-server.sh).
export MORVINT_TEST_PASSWORD="${MORVINT_TEST_PASSWORD:-ploverhut}"
fbroot=$(mktemp -d "$PWD/build/firebird-test.XXXXXX")
trap 'bash tools/firebird-server.sh stop "$fbroot"' EXIT
MORVINT_TEST_SERVER=$(bash tools/firebird-server.sh start "$fbroot")
export MORVINT_TEST_SERVER
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan), against
# the same private server so that the remote tests run there too.
bash tools/sanitize.sh -DMORVINT_WERROR=ON
