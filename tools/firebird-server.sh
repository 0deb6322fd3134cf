#!/usr/bin/env bash
# Starts or stops a Firebird server on the loopback interface for the remote-connection tests.
# The administrator's password is set to the test password first (MORVINT_TEST_PASSWORD).
set -euo pipefail
password="${MORVINT_TEST_PASSWORD:-ploverhut}"
pidfile=/tmp/morvint-fbserver.pid
case "${1:-}" in
start)
  if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then exit 0; fi
  sec=/var/lib/firebird/3.0/system/security3.fdb
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" \
    | isql-fb -q -user SYSDBA "$sec" >/dev/null
  /usr/sbin/firebird </dev/null >/tmp/morvint-fbserver.log 2>&1 &
  echo $! > "$pidfile"
  for _ in $(seq 1 50); do
    if fbsvcmgr 127.0.0.1:service_mgr user SYSDBA password "$password" info_server_version >/dev/null 2>&1; then exit 0; fi
    sleep 0.2
  done
  echo "Firebird server did not come up" >&2
  cat /tmp/morvint-fbserver.log >&2 || true
  exit 1
  ;;
stop)
  if [ -f "$pidfile" ]; then kill "$(cat "$pidfile")" 2>/dev/null || true; rm -f "$pidfile"; fi
  ;;
*)
  echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
