#!/usr/bin/env bash
# Configures and builds one tree. Usage: build.sh <build-dir> <Release|Sanitize|Thread> [targets...]
# The sanitizer tree leaves out the benchmarks: they measure nothing there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
kind=$2
shift 2
jobs=$(nproc)
if [[ $kind == Sanitize ]]; then
    # -O1 with line tables: every report still names its line, and the tree builds in about
    # three quarters of the time -O2 with full debug information takes.
    flags="-O1 -g1 -DNDEBUG"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DZEN_SANITIZE=ON -DZEN_BENCH=OFF >/dev/null
elif [[ $kind == Thread ]]; then
    # The thread sanitizer's tree, with the same flags: its reports name their lines too.
    flags="-O1 -g1 -DNDEBUG"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DZEN_SANITIZE_THREAD=ON -DZEN_BENCH=OFF >/dev/null
else
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if (($#)); then
    cmake --build "$dir" -j "$jobs" --target "$@"
else
    cmake --build "$dir" -j "$jobs"
fi
