#!/usr/bin/env bash
# Runs the libFuzzer targets of the instrumented build (build-asan, made by tools/sanitize.sh with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer) for a while each, several at once.
# Usage: tools/fuzz.sh [seconds per target, default 20] [target ...]. Builds the targets first
# when they are missing or out of date. Fails when a target crashes or finds a broken invariant;
# the input that did it is left in build-asan/fuzz/artifacts and the target's output in
# build-asan/fuzz/<target>.log. Seed inputs of a target <name> lie in fuzz/seeds/<name>/; what a
# run learns is kept in build-asan/fuzz/corpus/<name> for the next run.
# MORVINT_FUZZ_JOBS sets how many targets run at the same time (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
build=build-asan
jobs="${MORVINT_FUZZ_JOBS:-4}"

bash tools/sanitize.sh --build morvint_fuzzers

bin="$build/fuzz/bin"
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"

# The longest input each target is given: a file of settings or postal codes needs more room
# than a date typed into an edit.
max_len() {
  case "$1" in
    fuzz_datetext | fuzz_csvfile) echo 64 ;;
    fuzz_numpaste | fuzz_cp932) echo 256 ;;
    fuzz_ini | fuzz_servicereply) echo 1024 ;;
    fuzz_postal) echo 2048 ;;
    *) echo 256 ;;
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
  local corpus="$build/fuzz/corpus/$name" seeds=()
  mkdir -p "$corpus"
  rm -f "$build/fuzz/$name.rc"
  [[ -d "fuzz/seeds/$name" ]] && seeds=("fuzz/seeds/$name")
  local rc=0
  "$target" -max_total_time="$seconds" -max_len="$(max_len "$name")" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$corpus" "${seeds[@]}" >"$build/fuzz/$name.log" 2>&1 || rc=$?
  echo "$rc" >"$build/fuzz/$name.rc"
}

for target in "${targets[@]}"; do
  [[ -x "$target" ]] || { echo "fuzz.sh: no target $target" >&2; exit 1; }
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  echo "== $(basename "$target") ($seconds s)"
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
    echo "$name: $(grep -E '^stat::number_of_executed_units' "$build/fuzz/$name.log" || true)"
  fi
done
exit $status
