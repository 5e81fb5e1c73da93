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
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/build.sh" "$root/build-sanitize" Sanitize
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"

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
skips=$(skipped_in "$root/build"; skipped_in "$root/build-sanitize")
if [[ -n $skips ]]; then
    echo "Skipped, each with its reason:"
    echo "$skips"
    echo "All tests passed in both builds but the skipped ones above, and the fuzz targets found nothing."
else
    echo "All tests passed in both builds, none skipped, and the fuzz targets found nothing."
fi
