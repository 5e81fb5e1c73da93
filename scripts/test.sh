#!/usr/bin/env bash
# Sets up the machine and runs the whole suite twice: an optimised build, and a build under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the tests that start threads under
# ThreadSanitizer, and every fuzz target for a short budget. A failure in any of them fails the run.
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

# The threads under ThreadSanitizer (build-tsan/, only what it runs): the drawing threads, the
# real game's frames on 2 to 4 of them, the mixer with and without a device, and two replays
# with every frame drawn on two threads. A data race fails the test that ran into it.
export TSAN_OPTIONS=halt_on_error=1
"$root/scripts/build.sh" "$root/build-tsan" Thread test_render test_render_frames test_audio test_replay
ZEN_REPLAY_DRAW_THREADS=2 ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" -R \
    '^test_render\.(DrawThreads|PowerDrawImages)\.|^test_render_frames\.|^test_audio\.|^test_replay\.ReplayRun\.(MainRoad|SurvivalToDeath)$'

# Every fuzz target for a few seconds, its regression inputs first: a crash, leak, timeout or
# out-of-memory fails the run. scripts/fuzz.sh with a longer time is the real search.
ZEN_FUZZ_PARALLEL=$jobs "$root/scripts/fuzz.sh" 5

# A case that skips itself passes in ctest's count: each is named here with where and why, so
# a run on a new machine says what it could not try.
skipped_in() {
    awk -v tree="$(basename "$1")" '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
        / Skipped$/ { where = $1; sub(/:$/, "", where); getline why; print "  " tree ": " name " (" where ") " why }' \
        "$1/Testing/Temporary/LastTest.log"
}
skips=$(skipped_in "$root/build"; skipped_in "$root/build-sanitize"; skipped_in "$root/build-tsan")
if [[ -n $skips ]]; then
    echo "Skipped, each with its reason:"
    echo "$skips"
    echo "All tests passed in every build but the skipped ones above, and the fuzz targets found nothing."
else
    echo "All tests passed in every build, none skipped, and the fuzz targets found nothing."
fi
