#!/usr/bin/env bash
# Sets up the machine, builds the game with its default content and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" Release
exec "$root/build/game/zentharo"
