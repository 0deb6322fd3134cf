#!/usr/bin/env bash
# Two runs of tools/firebird-server.sh started at the same moment on one port, with the same
# password, several times over. Each run must end with a server of its own or fail with a message
# and no address: two runs never print one address, each printed address answers, and it still
# answers once the other run's server has stopped. The runs' security databases are made before
# they start, so that both reach the choice of a port together. Exit 77: no Firebird server.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v fbsvcmgr >/dev/null 2>&1 && [ -x /usr/sbin/firebird ] || { echo "no Firebird server installed"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/morvint-fbrace.XXXXXX")
export MORVINT_TEST_PASSWORD='race-Pw-5'
# The test servers' range (tools/firebird-server.sh), away from the suite's shared server.
port=$((${MORVINT_TEST_PORT:-3051} + 40))
trials=4
runs=(a b)
cleanup() {
  for r in "${runs[@]}" template; do bash tools/firebird-server.sh stop "$work/$r" >/dev/null 2>&1 || true; done
  rm -rf "$work"
}
trap cleanup EXIT

answers() { fbsvcmgr "$1:service_mgr" user SYSDBA password "$MORVINT_TEST_PASSWORD" info_server_version >/dev/null 2>&1; }
fail() { echo "FAIL (trial $trial): $*" >&2; exit 1; }

trial=0
# A start's bound only tells one that ends from one that hangs: a busy machine makes a start slow.
bound=300
MORVINT_TEST_PORT=$port timeout $bound bash tools/firebird-server.sh start "$work/template" >/dev/null
cp "$work/template/security3.fdb" "$work/security3.fdb"
bash tools/firebird-server.sh stop "$work/template"

for trial in $(seq 1 "$trials"); do
  for r in "${runs[@]}"; do mkdir -p "$work/$r" && cp "$work/security3.fdb" "$work/$r/"; done
  for r in "${runs[@]}"; do
    (
      rc=0
      MORVINT_TEST_PORT=$port timeout $bound bash tools/firebird-server.sh start "$work/$r" \
        >"$work/$r.out" 2>"$work/$r.err" || rc=$?
      ((rc != 124)) || echo "check: the start did not end within $bound s" >>"$work/$r.err"
      echo "$rc" >"$work/$r.rc"
    ) &
  done
  wait

  ok=()
  for r in "${runs[@]}"; do
    out=$(cat "$work/$r.out")
    if [ "$(cat "$work/$r.rc")" = 0 ]; then
      [[ $out =~ ^127\.0\.0\.1/[0-9]+$ ]] || fail "run $r succeeded without an address: '$out'"
      answers "$out" || fail "run $r's server at $out does not answer"
      ok+=("$r")
    else
      [ -z "$out" ] || fail "run $r failed but printed an address: '$out'"
      [ -s "$work/$r.err" ] || fail "run $r failed without saying why"
      echo "run $r failed with: $(cat "$work/$r.err")"
    fi
  done
  if [ ${#ok[@]} = 2 ]; then
    [ "$(cat "$work/a.out")" != "$(cat "$work/b.out")" ] \
      || fail "both runs were handed the server at $(cat "$work/a.out")"
    # The run stopped first alternates, so that each run's server is seen to stand alone.
    first=a second=b
    ((trial % 2)) || { first=b second=a; }
    bash tools/firebird-server.sh stop "$work/$first"
    answers "$(cat "$work/$second.out")" \
      || fail "run $second's server at $(cat "$work/$second.out") went with run $first's"
  fi
  cat "$work/a.err" "$work/b.err"
  echo "trial $trial: $(for r in "${runs[@]}"; do printf '%s=%s ' "$r" "$(cat "$work/$r.out")"; done)"
  for r in "${runs[@]}"; do bash tools/firebird-server.sh stop "$work/$r"; done
done
echo "two runs started at once each had a server of their own in $trials trials"
