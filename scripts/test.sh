#!/usr/bin/env bash
# Sets up the machine and runs the whole suite twice: an optimised build, and a build under
# AddressSanitizer and UndefinedBehaviorSanitizer. A failure in either fails the run.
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
echo "All tests passed in both builds."
