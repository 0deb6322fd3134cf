#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each for a short time.
# Usage: tools/fuzz.sh [seconds per target, default 20]. Fails when a target crashes or finds a
# broken invariant; the crashing input is left in build-fuzz/fuzz/artifacts. Seed inputs of a
# target <name> may lie in fuzz/seeds/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVINT_FUZZ=ON
cmake --build "$build" --target morvint_fuzzers -j4

bin="$build/fuzz/bin"
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
shopt -s nullglob
targets=("$bin"/*)
if ((${#targets[@]} == 0)); then
  echo "fuzz.sh: no fuzz targets in $bin" >&2
  exit 1
fi
status=0
for target in "${targets[@]}"; do
  [[ -x "$target" ]] || continue
  name="$(basename "$target")"
  corpus="$build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [[ -d "fuzz/seeds/$name" ]] && seeds=("fuzz/seeds/$name")
  echo "== $name ($seconds s)"
  if ! "$target" -max_total_time="$seconds" -max_len=64 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$corpus" "${seeds[@]}" 2>"$build/fuzz/$name.log"; then
    tail -n 60 "$build/fuzz/$name.log" >&2
    echo "fuzz.sh: $name failed; see $build/fuzz/$name.log and $artifacts" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$build/fuzz/$name.log" || true
  fi
done
exit $status
