#!/usr/bin/env bash
# Runs one share of a Qt Test program's functions: those whose place in the program's own list
# (`-functions`) leaves Index when divided by Count. The suite runs a long test program as several
# such shares side by side (morvint_add_test's SHARDS), so that no one of them comes near its hang
# bound on a busy machine; together they run every function once.
#
# Usage: tools/test-shard.sh PROGRAM COUNT INDEX
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 PROGRAM COUNT INDEX" >&2; exit 2; }
program=$1 count=$2 index=$3
mapfile -t all < <("$program" -functions | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)()$/\1/p')
((${#all[@]})) || { echo "test-shard: $program lists no test function" >&2; exit 1; }
mine=()
for i in "${!all[@]}"; do
  ((i % count == index)) && mine+=("${all[$i]}")
done
((${#mine[@]})) || { echo "test-shard: share $index of $count of $program has no function"; exit 0; }
exec "$program" "${mine[@]}"
