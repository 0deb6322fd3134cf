#!/usr/bin/env bash
# Runs a command in a control group of its own and says what it cost: the CPU-seconds of every
# process it started, the Firebird servers that the test scripts leave to PID 1 included (a
# process stays in its group whoever its parent becomes; /usr/bin/time counts only the children
# it waits for). Needs root and a cgroup file system (v2, or v1's cpuacct); without them the
# command runs as it is and the line says that nothing was counted.
#
# Usage: tools/cpu-cost.sh COMMAND [ARGUMENT ...]     e.g. tools/cpu-cost.sh bash .ci/run
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGUMENT ...]" >&2; exit 2; }

group="" kind=""
v2=$(awk '$3 == "cgroup2" { print $2; exit }' /proc/mounts)
v1=$(awk '$3 == "cgroup" && $4 ~ /(^|,)cpuacct(,|$)/ { print $2; exit }' /proc/mounts)
name="morvint-cost-$$"
if [ -n "$v1" ] && mkdir "$v1/$name" 2>/dev/null; then
  group="$v1/$name" kind=v1
elif [ -n "$v2" ] && [ -f "$v2/cgroup.procs" ] && mkdir "$v2/$name" 2>/dev/null; then
  group="$v2/$name" kind=v2
fi
if [ -n "$group" ]; then
  if [ $kind = v1 ]; then echo $$ >"$group/tasks"; else echo $$ >"$group/cgroup.procs"; fi 2>/dev/null \
    || { rmdir "$group" 2>/dev/null; group=""; }
fi

start=$(date +%s)
"$@"
rc=$?
wall=$(($(date +%s) - start))

if [ -z "$group" ]; then
  echo "cpu-cost: not counted (no control group could be made here); ${wall} s wall" >&2
  exit $rc
fi
if [ $kind = v1 ]; then
  total=$(cat "$group/cpuacct.usage")      # nanoseconds
  read -r _ user _ system < <(tr '\n' ' ' <"$group/cpuacct.stat")   # clock ticks
  ticks=$(getconf CLK_TCK)
  line=$(awk -v t="$total" -v u="$user" -v s="$system" -v k="$ticks" \
    'BEGIN { printf "%.1f CPU-seconds (user %.1f, system %.1f)", t / 1e9, u / k, s / k }')
else
  line=$(awk '$1 == "usage_usec" { t = $2 } $1 == "user_usec" { u = $2 } $1 == "system_usec" { s = $2 }
    END { printf "%.1f CPU-seconds (user %.1f, system %.1f)", t / 1e6, u / 1e6, s / 1e6 }' "$group/cpu.stat")
fi
echo "cpu-cost: $line for every process of: $*; ${wall} s wall" >&2
# The group goes once its processes have: this shell is moved out first.
if [ $kind = v1 ]; then echo $$ >"$(dirname "$group")/tasks"; else echo $$ >"$(dirname "$group")/cgroup.procs"; fi 2>/dev/null
rmdir "$group" 2>/dev/null || true
exit $rc
