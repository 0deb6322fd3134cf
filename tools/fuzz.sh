#!/usr/bin/env bash
# Runs the libFuzzer targets of the instrumented build (build-asan, made by tools/sanitize.sh with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer), several at once. Builds the targets
# first when they are missing or out of date.
#
#   tools/fuzz.sh --round [target ...]     the round CI runs: each target starts from its seeds in
#       the repository (fuzz/seeds/<name>/) and nothing else, with a fixed seed and a fixed number
#       of runs, so that two rounds of the same code try the same inputs and give the same answer.
#       Each target's line ends with a fingerprint of what it tried (libFuzzer's account of every
#       input it kept, without times and memory, and the names of those inputs): two rounds of the
#       same code print the same lines.
#   tools/fuzz.sh [seconds] [target ...]   the search: a new random seed each time, for a while
#       (default 20 s per target), from the seeds and what earlier searches learned, kept in
#       build-asan/fuzz/corpus/<name> for the next one.
#
# Either fails when a target crashes or finds a broken invariant; the input that did it is left in
# build-asan/fuzz/artifacts and the target's output in build-asan/fuzz/<target>.log.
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

bash tools/sanitize.sh --build morvint_fuzzers

bin="$build/fuzz/bin"
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"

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

# The runs of each target in the round: a few seconds of one core each, the round as a whole no
# more than the timed one it replaced (15 s a target). A target that reads and writes files runs
# far fewer inputs a second than one that parses a string.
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
  local common=(-max_len="$(max_len "$name")" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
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
    # when the target ends); not Qt's hashes (a fixed seed).
    corpus="$build/fuzz/round/$name"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    QT_HASH_SEED=0 setarch -R "$target" -seed=1 -runs="$(round_runs "$name")" -reload=0 -use_cmp=0 \
      -use_memmem=0 -detect_leaks=0 "${common[@]}" "$corpus" "${seeds[@]}" \
      >"$build/fuzz/$name.log" 2>&1 || rc=$?
  else
    corpus="$build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    "$target" -max_total_time="$seconds" "${common[@]}" "$corpus" "${seeds[@]}" \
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
  if [[ "$(cat "$build/fuzz/$name.rc" 2>/dev/null)" != 0 ]]; then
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
