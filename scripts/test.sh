#!/usr/bin/env bash
# Sets up the machine and runs the whole suite twice: an optimised build, and a build under
# AddressSanitizer and UndefinedBehaviorSanitizer; then every fuzz target for a short budget.
# A failure in any of them fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

# The layer rules of the includes and the checked-in formatting, before anything is built.
python3 "$root/scripts/check_tree.py"

"$root/scripts/build.sh" "$root/build" Release

# The vector widths. The suite's run below takes each width this processor has for the
# renderer's and the frames' tests (and names each it lacks), and its widest for the replays, so
# the replays run first at each narrower one: a frame's checksum holds at every width. Then the
# renderer's tests on an emulated processor with no AVX at all, where an instruction of a wider
# width in the plain forms stops them. The suite's own run follows, so the tree's last test log
# (Testing/Temporary/LastTest.log) is the whole suite's.
has() { for flag; do grep -qw "$flag" /proc/cpuinfo || return 1; done; }
narrower=()
if has avx2; then narrower+=(plain); fi
if has avx2 avx512f avx512bw avx512dq avx512cd avx512vl; then narrower+=(avx2); fi
for width in "${narrower[@]}"; do
    ZEN_VECTOR_WIDTH=$width ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -R '^test_replay\.'
done
emulated=()
for test in render/test_render render/frames/test_render_frames; do
    qemu-x86_64 -cpu Nehalem "$root/build/tests/platform/$test" --gtest_brief=1 &
    emulated+=($!)
done
for pid in "${emulated[@]}"; do wait "$pid"; done

ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/build.sh" "$root/build-sanitize" Sanitize
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"

# Every fuzz target for a few seconds, its regression inputs first: a crash, leak, timeout or
# out-of-memory fails the run. scripts/fuzz.sh with a longer time is the real search.
ZEN_FUZZ_PARALLEL=$jobs "$root/scripts/fuzz.sh" 5
echo "All tests passed in both builds, and the fuzz targets found nothing."
