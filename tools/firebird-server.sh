#!/usr/bin/env bash
# A private Firebird server on the loopback interface for the remote-connection tests.
#
#   firebird-server.sh start DIR   makes DIR the server's root and starts it; prints the server
#                                  string for MORVINT_TEST_SERVER ("127.0.0.1/PORT")
#   firebird-server.sh stop DIR    stops the server of DIR and removes DIR
#
# Everything the server owns lives in DIR: its firebird.conf, its own security database with the
# administrator's password set to MORVINT_TEST_PASSWORD, its lock and temporary folders, its pid
# and its log. The machine's own server, its configuration and its security database are never
# touched, and two runs with their own folders do not meet: each takes the first free port from
# MORVINT_TEST_PORT (3051) on. The server a run hands out is its own: the socket listening on its
# port belongs to the process it started (not only a server that takes the same password). Two
# runs that start at once and pick the same port find that out; the one whose server could not
# bind the port stops it and tries the next port, and a run that finds no port says so and fails.
#
# Every test server of the project takes its port from one range, the thousand ports from
# MORVINT_TEST_PORT (3051) on: the suite's shared server from its first port, the stand-in of
# tools/check-firebird-server.sh from the 21st, the runs of tools/check-firebird-server-race.sh
# from the 41st, and the private servers of single tests (tests/common/PrivateServer.h) from the
# 101st, ten ports for each test program.
#
# A server started for one process can be made to go with it, however that process ends (a
# crash, an abort, SIGKILL): MORVINT_SERVER_WATCH_FD names a descriptor, open in the script, that
# is the read end of a pipe whose write end only that process holds. A watcher left behind by the
# start waits on it; its read comes back at end of file when the last writer is gone, that is when
# the process has ended, and the watcher then stops the server (a stopped one, SIGSTOP, too).
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
root=$(mkdir -p "$2" && cd "$2" && pwd)
password="${MORVINT_TEST_PASSWORD:-ploverhut}"

# The installed engine's own folders: plugins, character sets and messages are shared read-only.
system_root=""
for d in /usr/lib/*/firebird/3.0 /usr/lib/firebird/3.0 /opt/firebird; do
  if [ -f "$d/firebird.msg" ]; then system_root=$d; break; fi
done
server_bin=""
for b in /usr/sbin/firebird /opt/firebird/bin/firebird; do
  if [ -x "$b" ]; then server_bin=$b; break; fi
done

# A port nobody listens on. Another run may still take it before this run's server binds it.
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The inodes of the sockets listening on Port, on any address (IPv4 and IPv6).
listeners() {
  local hex
  hex=$(printf ':%04X' "$1")
  cat /proc/net/tcp /proc/net/tcp6 2>/dev/null \
    | awk -v port="$hex" '$4 == "0A" && substr($2, length($2) - 4) == port { print $10 }'
}

# Whether Pid holds every socket listening on Port, and there is one. A server that could not bind
# the port (another took it first) keeps running without listening: the server that answers
# there is then not this run's.
owns_port() {
  local pid=$1 port=$2 inode found=0 inodes fds
  # The listening sockets first: a socket listed there is already among its owner's files.
  inodes=$(listeners "$port")
  fds=$(readlink "/proc/$pid/fd/"* 2>/dev/null || true)
  for inode in $inodes; do
    found=1
    grep -qxF "socket:[$inode]" <<<"$fds" || return 1
  done
  ((found))
}

# Who holds the sockets listening on Port, for the message that says the port was taken:
# "pid N (command)" for each, or "holder not found". One find over every process's descriptors
# (a program started per descriptor costs minutes of CPU on a machine with many open files).
port_holders() {
  local inode fd pid found=""
  for inode in $(listeners "$1"); do
    fd=$(find /proc/[0-9]*/fd -maxdepth 1 -lname "socket:\\[$inode\\]" -print -quit 2>/dev/null || true)
    [ -n "$fd" ] || continue
    pid=${fd#/proc/}
    pid=${pid%%/*}
    found+="${found:+, }pid $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-80)"
    found+="$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -m1 '^FIREBIRD=' | sed 's/^/, /'))"
  done
  echo "${found:-holder not found}"
}

private_env() {
  export FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp"
  unset ISC_USER ISC_PASSWORD
}

start() {
  if [ -z "$system_root" ] || [ -z "$server_bin" ]; then
    echo "no Firebird 3 server installed (firebird3.0-server)" >&2
    exit 1
  fi
  if [ ! -r /proc/net/tcp ]; then
    echo "firebird-server.sh: /proc/net/tcp is not readable: cannot tell whose server answers on a port" >&2
    exit 1
  fi
  if [ -f "$root/pid" ] && ours "$(cat "$root/pid")"; then
    local address
    address=$(cat "$root/server" 2>/dev/null || true)
    if [ -n "$address" ] && owns_port "$(cat "$root/pid")" "${address##*/}"; then
      echo "$address"
      return
    fi
  fi
  stop_server
  mkdir -p "$root/lock" "$root/tmp"
  for f in firebird.msg plugins lib UDF plugins.conf fbtrace.conf; do
    if [ -e "$system_root/$f" ] && [ ! -e "$root/$f" ]; then ln -s "$system_root/$f" "$root/$f"; fi
  done
  # The character-set module (SJIS_0208) is loaded from this root's intl folder: a copy, since the
  # engine does not take its module through a link.
  if [ ! -e "$root/intl" ]; then cp -rL "$system_root/intl" "$root/intl"; fi
  cat > "$root/databases.conf" <<EOF
security.db = $root/security3.fdb
{
  RemoteAccess = false
}
EOF
  private_env
  # The security database is created here, through the embedded engine, and only here.
  if [ ! -f "$root/security3.fdb" ]; then
    printf "SecurityDatabase = %s/security3.fdb\n" "$root" > "$root/firebird.conf"
    echo "create database '$root/security3.fdb';" | isql-fb -q -user SYSDBA >"$root/setup.log" 2>&1
    printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" \
      | isql-fb -q -user SYSDBA "$root/security3.fdb" >>"$root/setup.log" 2>&1
  fi
  local first="${MORVINT_TEST_PORT:-3051}" port tries pid
  port=$first
  for tries in $(seq 1 20); do
    while ! port_free "$port"; do port=$((port + 1)); done
    cat > "$root/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
UdfAccess = None
EOF
    rm -f "$root/server"
    if [[ ${MORVINT_SERVER_WATCH_FD:-} =~ ^[0-9]+$ ]]; then
      # The watcher's pipe is the watcher's alone: the server gets no descriptor of the caller's.
      local watch_fd=$MORVINT_SERVER_WATCH_FD
      env -u MORVINT_SERVER_WATCH_FD "$server_bin" </dev/null >"$root/server.log" 2>&1 {watch_fd}<&- &
    else
      "$server_bin" </dev/null >"$root/server.log" 2>&1 &
    fi
    pid=$!
    echo "$pid" > "$root/pid"
    # A socket still listening there for a moment is not yet another server's: the server killed
    # before this start may still be on its way out (and a server that just bound the port is
    # seen a moment later). Only a listener that stays someone else's for two seconds is.
    local others=0
    for _ in $(seq 1 50); do
      if ! kill -0 "$pid" 2>/dev/null; then break; fi
      if owns_port "$pid" "$port"; then
        if fbsvcmgr "127.0.0.1/$port:service_mgr" user SYSDBA password "$password" info_server_version \
          >/dev/null 2>&1; then
          echo "127.0.0.1/$port" > "$root/server"
          watch_over
          cat "$root/server"
          return
        fi
      elif [ -n "$(listeners "$port")" ] && ((++others >= 10)); then
        echo "firebird-server.sh: another server took port $port first ($(port_holders "$port"); this run started pid $pid); trying the next port" >&2
        break
      elif [ -z "$(listeners "$port")" ]; then
        others=0
      fi
      sleep 0.2
    done
    stop_server child
    port=$((port + 1))
  done
  echo "firebird-server.sh: no port from $first to $port gave this run a server of its own" >&2
  cat "$root/setup.log" "$root/server.log" >&2 || true
  exit 1
}

# The watcher of MORVINT_SERVER_WATCH_FD, when it is set: it outlives this script, ignores the
# signals a terminal or a test runner sends to the whole group (the server, in the same group,
# gets them too), keeps none of the script's output open (a reader of that output would wait for
# it), and stops this root's server once nothing is left to write to the pipe.
watch_over() {
  local fd=${MORVINT_SERVER_WATCH_FD:-}
  [ -n "$fd" ] || return 0
  if ! [[ $fd =~ ^[0-9]+$ ]] || [ ! -e "/proc/$$/fd/$fd" ]; then
    echo "firebird-server.sh: MORVINT_SERVER_WATCH_FD=$fd is no open descriptor" >&2
    stop_server child
    exit 1
  fi
  (
    trap '' INT TERM HUP
    # Nor does it keep any other file of the caller's open: a database file the caller had open
    # when it started this script would stay locked for as long as the watcher waits.
    local open n
    for open in /proc/"$BASHPID"/fd/*; do
      n=${open##*/}
      if ((n > 2 && n != fd)) && [ -e "$open" ]; then exec {n}>&-; fi
    done
    while read -r -u "$fd" _; do :; done
    stop_server
  ) </dev/null >/dev/null 2>&1 &
}

# Stops the server this root's pid file names, if it still runs. The number in a pid file from an
# earlier run may since have gone to another process: only this root's server is stopped, or
# (with "child") the one this run has just started.
stop_server() {
  [ -f "$root/pid" ] || return 0
  local pid
  pid=$(cat "$root/pid")
  if [ "${1:-}" = child ] || ours "$pid"; then
    kill "$pid" 2>/dev/null || true
    # A server stopped with SIGSTOP takes its TERM only once it runs again.
    kill -CONT "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do gone "$pid" && break; sleep 0.1; done
    gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
    # A server this shell started is reaped here; for one started by an earlier run this returns at once.
    wait "$pid" 2>/dev/null || true
  fi
  rm -f "$root/pid" "$root/server"
}

# Whether Pid is the Firebird server of this root.
ours() {
  [ -n "$server_bin" ] && [ "$(readlink -f "/proc/$1/exe" 2>/dev/null)" = "$(readlink -f "$server_bin")" ] \
    && tr '\0' '\n' 2>/dev/null <"/proc/$1/environ" | grep -qxF "FIREBIRD=$root"
}

# Whether Pid has ended (a process that has ended but is not yet reaped counts as ended).
gone() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null || true)
  [ -z "$state" ] || [ "$state" = Z ]
}

stop() {
  stop_server
  # Only a folder this script made its server's root is removed.
  if [ -f "$root/databases.conf" ] && [ -f "$root/firebird.conf" ]; then rm -rf "$root"; fi
}

case "$1" in
start) start ;;
stop) stop ;;
*) usage ;;
esac
