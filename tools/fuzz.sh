#!/usr/bin/env bash
# Runs the libFuzzer targets of the instrumented build (build-asan, made by tools/sanitize.sh with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer), several at once. Builds the targets
# first when they are missing or out of date.
#
#   tools/fuzz.sh --round [target ...]     the round CI runs: each target starts from its seeds in
#       the repository (fuzz/seeds/<name>/) and nothing else, with a fixed seed, a fixed number
#       of runs and a fixed environment, so that two rounds of the same code try the same inputs
#       and give the same answer, whatever shell or folder they are started from.
#       Each target's line ends with a fingerprint of what it tried (libFuzzer's account of every
#       input it kept, without times and memory, and the names of those inputs): two rounds of the
#       same code print the same lines.
#   tools/fuzz.sh [seconds] [target ...]   the search: a new random seed each time, for a while
#       (default 20 s per target), from the seeds and what earlier searches learned, kept in
#       build-asan/fuzz/corpus/<name> for the next one.
#
# Either fails when a target crashes, hangs or finds a broken invariant; the input that did it is
# left in build-asan/fuzz/artifacts and the target's output in build-asan/fuzz/<target>.log. A hang
# is an input that uses unit_timeout seconds of CPU: libFuzzer's own bound is on the wall clock,
# which runs on while a busy machine gives the target no time, so an input it stops for time is
# run again alone under a bound on the CPU time it uses; one that stays under it was stopped only
# because the machine was busy, and that is said instead of a failure.
# MORVINT_FUZZ_JOBS sets how many targets run at the same time (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=search
if [[ ${1:-} == --round ]]; then
  mode=round
  shift
else
  seconds="${1:-20}"
  shift || true
fi
build=build-asan
jobs="${MORVINT_FUZZ_JOBS:-4}"
unit_timeout=10

bash tools/sanitize.sh --build morvint_fuzzers

bin="$build/fuzz/bin"
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"

# The targets' own files (a settings file, a journal, a checksum file, each written and synced
# once an input) go to a folder of this run's own in memory where the machine has one: on a disk
# each sync would cost more than the input. It goes when the run ends, with whatever a target
# that crashed left in it.
if [[ -d /dev/shm && -w /dev/shm ]]; then
  scratch=$(mktemp -d /dev/shm/morvint-fuzz.XXXXXX)
else
  mkdir -p "$build/fuzz"
  scratch=$(mktemp -d "$PWD/$build/fuzz/scratch.XXXXXX")
fi
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home"

# The environment a round's target starts with: always the same variables, with the same values
# wherever they depend on nothing but this run's folders. The strings of the environment lie at
# the top of the target's stack, so their length moves every frame, and where the frames lie
# decides part of what libFuzzer counts as new (an OLDPWD left by a cd in the calling shell was
# enough to change the inputs a round kept). The sanitizers' options are the caller's
# (tools/sanitize.sh sets them), with the suppressions named from the checkout's top folder.
lsan_options=${LSAN_OPTIONS:-}
round_env=(env -i PATH=/usr/local/bin:/usr/bin:/bin LC_ALL=C.UTF-8 HOME="$scratch/home" TMPDIR="$scratch"
  QT_HASH_SEED=0 "ASAN_OPTIONS=${ASAN_OPTIONS:-}" "UBSAN_OPTIONS=${UBSAN_OPTIONS:-}"
  "LSAN_OPTIONS=${lsan_options//suppressions=$PWD\//suppressions=}")

# The longest input each target is given: a file of settings or postal codes needs more room
# than a date typed into an edit, and every seed fits whole.
max_len() {
  case "$1" in
    fuzz_datetext) echo 64 ;;
    fuzz_numpaste | fuzz_cp932) echo 256 ;;
    fuzz_ini | fuzz_servicereply | fuzz_csvfile | fuzz_backupsum | fuzz_localjournal | fuzz_remotejournal) echo 1024 ;;
    fuzz_postal) echo 2048 ;;
    *) echo 256 ;;
  esac
}

# The runs of each target in the round. A fixed number of runs, not a time: the inputs tried, and
# so the answer, must not depend on how fast the machine is. What a round costs depends on it all
# the more: on an 8-core machine busy with other work (load 20 to 25) each target's runs took 3 to
# 30 s of one core (fuzz_ini, fuzz_numpaste and fuzz_servicereply the most; a busy core does less
# in a second), about 200 s in all, and the round, four targets at a time on what the machine had
# left, 3 to 5 minutes of wall time. A target that reads and writes files runs far fewer inputs a
# second than one that parses a string. Each target still finds new inputs near its last run:
# fewer runs would try less, not the same sooner.
round_runs() {
  case "$1" in
    fuzz_numpaste | fuzz_servicereply) echo 300000 ;;
    fuzz_datetext) echo 120000 ;;
    fuzz_postal) echo 100000 ;;
    fuzz_cp932) echo 40000 ;;
    fuzz_ini) echo 8000 ;;
    fuzz_remotejournal) echo 20000 ;;
    fuzz_csvfile | fuzz_backupsum) echo 4000 ;;
    fuzz_localjournal) echo 1200 ;;
    *) echo 5000 ;;
  esac
}

shopt -s nullglob
if (($# > 0)); then
  targets=()
  for name in "$@"; do targets+=("$bin/$name"); done
else
  targets=("$bin"/*)
fi
if ((${#targets[@]} == 0)); then
  echo "fuzz.sh: no fuzz targets in $bin" >&2
  exit 1
fi

run() {
  local target=$1 name
  name="$(basename "$target")"
  local seeds=() corpus rc=0
  rm -f "$build/fuzz/$name.rc"
  [[ -d "fuzz/seeds/$name" ]] && seeds=("fuzz/seeds/$name")
  local common=(-max_len="$(max_len "$name")" -timeout="$unit_timeout" -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$artifacts/$name-")
  if [[ $mode == round ]]; then
    # What the round finds goes into a folder of its own, emptied first: the seeds' folder stays as
    # it is and nothing from an earlier run takes part. Nothing that differs from one run to the
    # next may steer the choice of inputs: not the clock (-reload=0: the folder is not read again
    # each second); not where the system places the program's libraries, whose addresses decide
    # which checks of the undefined-behaviour sanitizer's type cache miss and so the code a run
    # covers (setarch -R: no address randomization); not the values compared, stack addresses
    # among them, which would be fed back into the inputs (-use_cmp=0, -use_memmem=0); not whether
    # the memory an input took was all given back, which varies with what Qt sets up on first use
    # and would make libFuzzer run that input again (-detect_leaks=0: leaks are looked for once,
    # when the target ends); not Qt's hashes (a fixed seed); not the environment the round was
    # started from (round_env).
    corpus="$build/fuzz/round/$name"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    "${round_env[@]}" setarch -R "$target" -seed=1 -runs="$(round_runs "$name")" -reload=0 -use_cmp=0 \
      -use_memmem=0 -detect_leaks=0 "${common[@]}" "$corpus" "${seeds[@]}" \
      >"$build/fuzz/$name.log" 2>&1 || rc=$?
  else
    corpus="$build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    TMPDIR="$scratch" "$target" -max_total_time="$seconds" "${common[@]}" "$corpus" "${seeds[@]}" \
      >"$build/fuzz/$name.log" 2>&1 || rc=$?
  fi
  echo "$rc" >"$build/fuzz/$name.rc"
}

# libFuzzer's account of the inputs a round kept, without the times, memory sizes and the lines it
# prints every so many seconds, which differ from one run to the next, and the names (content
# hashes) of those inputs.
fingerprint() {
  local name=$1
  {
    grep -E '^#[0-9]+' "$build/fuzz/$name.log" | grep -v pulse | sed -E 's/ (exec\/s|rss): [0-9]+(Mb)?//g'
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/fuzz/$name.log"
    ls "$build/fuzz/round/$name"
  } | sha256sum | cut -c1-16
}

# When libFuzzer stopped Name's run for time: runs the input it stopped at once more, alone, with
# its CPU time bounded by unit_timeout (ulimit -t), and prints the CPU seconds it used. True when
# it ran to its end within that bound (the wall clock ran out while the machine was busy); false
# when it was no timeout, the input is gone, or it used the whole bound, failed again or waited
# ten times the bound on the wall clock without using the CPU (a hang that sleeps).
timed_out_input() {
  sed -nE 's/.*Test unit written to (.*-timeout-[0-9a-f]+)$/\1/p' "$build/fuzz/$1.log" | tail -n 1
}
cpu_of_timed_out_input() {
  local target=$1 name=$2 input rc=0
  grep -q '^==[0-9]*== ERROR: libFuzzer: timeout after' "$build/fuzz/$name.log" || return 1
  input=$(timed_out_input "$name")
  [[ -n $input && -f $input ]] || return 1
  local TIMEFORMAT='%3U %3S'
  { time bash -c 'ulimit -t "$1"; shift; exec "$@"' _ "$unit_timeout" timeout -k 5 $((unit_timeout * 10)) \
      "$target" -runs=1 -timeout=0 "$input" >"$build/fuzz/$name.replay.log" 2>&1; } 2>"$build/fuzz/$name.replay.time" || rc=$?
  ((rc == 0)) || return 1
  tail -n 1 "$build/fuzz/$name.replay.time" | awk '{ printf "%.3f", $1 + $2 }'
}

for target in "${targets[@]}"; do
  [[ -x "$target" ]] || { echo "fuzz.sh: no target $target" >&2; exit 1; }
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  if [[ $mode == round ]]; then
    echo "== $(basename "$target") ($(round_runs "$(basename "$target")") runs)"
  else
    echo "== $(basename "$target") ($seconds s)"
  fi
  run "$target" &
done
wait

status=0
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  if [[ "$(cat "$build/fuzz/$name.rc" 2>/dev/null)" != 0 ]] && cpu=$(cpu_of_timed_out_input "$target" "$name"); then
    # Not a hang: the run ended early, and the input is no finding.
    echo "$name: stopped early: libFuzzer's ${unit_timeout} s bound on the wall clock ran out while the machine was busy" \
      "(load $(cut -d' ' -f1-3 /proc/loadavg)); the input it stopped at ran again alone in $cpu s of CPU, so it is no hang" \
      "(see $build/fuzz/$name.log)"
    rm -f "$(timed_out_input "$name")"
  elif [[ "$(cat "$build/fuzz/$name.rc" 2>/dev/null)" != 0 ]]; then
    tail -n 60 "$build/fuzz/$name.log" >&2
    echo "fuzz.sh: $name failed; see $build/fuzz/$name.log and $artifacts" >&2
    status=1
  else
    units=$(sed -nE 's/^stat::number_of_executed_units: *//p' "$build/fuzz/$name.log")
    if [[ $mode == round ]]; then
      echo "$name: $units inputs, fingerprint $(fingerprint "$name")"
    else
      echo "$name: $units inputs"
    fi
  fi
done
exit $status
