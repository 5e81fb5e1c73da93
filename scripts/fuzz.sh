#!/usr/bin/env bash
# Builds the fuzz targets in a clang tree of their own (build-fuzz) and runs each: first its
# regression inputs (fuzz/regressions/<target>), then the fuzzer for the given time from the
# seeds cut from the built game folder, the hand-made seeds (fuzz/seeds/<target>) and what
# earlier runs found (build-fuzz/corpus/<target>). Any crash, leak, broken rule, timeout or
# out-of-memory fails the run; the input that did it is kept in build-fuzz/artifacts/.
# Usage: fuzz.sh [seconds per target, default 60] [target...]
# ZEN_FUZZ_PARALLEL=n runs n targets at a time, each in one process (default 1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
all=(map_file map_images bitmap archive font sound_pack module stream config paths numbers console
    script map_lines dialog save records scenario options)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
build=$root/build-fuzz
game=${ZEN_GAME_DIR:-$root/build/game}
jobs=$(nproc)

if [[ ! -d $game/Data ]]; then
    "$root/scripts/build.sh" "$root/build" Release game_data
fi
flags="-O1 -gline-tables-only -DNDEBUG" # libFuzzer's usual level: fast to build, lines in reports
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DZEN_FUZZ=ON -DZEN_BENCH=OFF \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 >/dev/null
cmake --build "$build" -j "$jobs" --target zen_fuzz

rm -rf "$build/seeds" "$build/logs"
mkdir -p "$build/seeds" "$build/logs" "$build/artifacts"
ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/zen_fuzz_seeds" "$game" "$build/seeds"
cp -r "$root/fuzz/seeds/." "$build/seeds/"

export ZEN_GAME_DIR=$game
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer || true)}
limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048)

run_target() {
    local target=$1 exe=$build/fuzz/fuzz_$1 log=$build/logs/$1.log
    local regressions=$root/fuzz/regressions/$target
    mkdir -p "$build/corpus/$target" "$build/seeds/$target"
    if [[ -d $regressions ]]; then
        if ! "$exe" "${limits[@]}" "$regressions"/* >"$log.regressions" 2>&1; then
            echo "$target: a regression input fails, see $log.regressions"
            return 1
        fi
    fi
    if ! "$exe" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" "$build/corpus/$target" "$build/seeds/$target" \
        >"$log" 2>&1; then
        echo "$target: FOUND something, see $log and $build/artifacts/"
        return 1
    fi
    local runs
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    echo "$target: ${runs:-?} executions in ${seconds} s, nothing found"
}
export -f run_target
export build root seconds
export limits_text="${limits[*]}"

status=0
printf '%s\n' "${targets[@]}" |
    xargs -P "${ZEN_FUZZ_PARALLEL:-1}" -I{} bash -c 'limits=($limits_text); run_target {}' || status=1
if ((status)); then
    echo "The fuzz targets found something."
    exit 1
fi
echo "Every fuzz target ran ${seconds} s clean."
