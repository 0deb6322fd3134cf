#!/usr/bin/env bash
# Shows that the test server leaves the machine's own Firebird alone. A stand-in for the machine's
# server runs with its own administrator password; the test server is then started and stopped as
# tools/test.sh does, with another password, where it can be arranged with the system's Firebird
# folders read-only so that any write to them fails the run. The stand-in must keep running and
# keep its password throughout. Exit 77: no Firebird server installed (the test is skipped).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v fbsvcmgr >/dev/null 2>&1 && [ -x /usr/sbin/firebird ] || { echo "no Firebird server installed"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/morvint-fbcheck.XXXXXX")
machine_pw='machine-Pw-7'
test_pw='test-Pw-3'
cleanup() {
  bash tools/firebird-server.sh stop "$work/test" >/dev/null 2>&1 || true
  bash tools/firebird-server.sh stop "$work/machine" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

accepts() { fbsvcmgr "$1:service_mgr" user SYSDBA password "$2" info_server_version >/dev/null 2>&1; }
fail() { echo "FAIL: $*" >&2; exit 1; }

machine=$(MORVINT_TEST_PASSWORD=$machine_pw MORVINT_TEST_PORT=$((${MORVINT_TEST_PORT:-3051} + 20)) bash tools/firebird-server.sh start "$work/machine")
machine_pid=$(cat "$work/machine/pid")
accepts "$machine" "$machine_pw" || fail "the stand-in server does not accept its own password"

# The system's Firebird folders, read-only for the test server when a mount namespace can be made.
ro_dirs=()
for d in /etc/firebird /var/lib/firebird /usr/lib/*/firebird; do [ -d "$d" ] && ro_dirs+=("$d"); done
start_test='bash tools/firebird-server.sh start "$0"'
if unshare --mount --propagation private true 2>/dev/null; then
  remount=''
  for d in "${ro_dirs[@]}"; do remount+="mount --bind '$d' '$d' && mount -o remount,ro,bind '$d' && "; done
  test_server=$(MORVINT_TEST_PASSWORD=$test_pw unshare --mount --propagation private \
    bash -c "$remount $start_test" "$work/test")
  echo "test server started with the system's Firebird folders read-only: ${ro_dirs[*]}"
else
  test_server=$(MORVINT_TEST_PASSWORD=$test_pw bash -c "$start_test" "$work/test")
  echo "no mount namespace here: the system's Firebird folders stayed writable during the check"
fi

accepts "$test_server" "$test_pw" || fail "the test server does not accept the test password"
[ "$test_server" != "$machine" ] || fail "the test server took the stand-in's address"
kill -0 "$machine_pid" 2>/dev/null || fail "the stand-in server stopped when the test server started"
accepts "$machine" "$machine_pw" || fail "the stand-in server lost its password"
accepts "$machine" "$test_pw" && fail "the stand-in server took the test password"

bash tools/firebird-server.sh stop "$work/test"
[ ! -e "$work/test" ] || fail "the test server's folder was left behind"
kill -0 "$machine_pid" 2>/dev/null || fail "stopping the test server stopped the stand-in"
accepts "$machine" "$machine_pw" || fail "the stand-in server lost its password after the test server stopped"
echo "the stand-in server at $machine kept running with its own password"
