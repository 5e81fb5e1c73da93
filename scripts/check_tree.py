#!/usr/bin/env python3
"""Checks the tracked sources before a build: every #include keeps to the layer rules, and
clang-format would change no file. Prints each fault and exits 1 if there is any.

The layers, from the bottom:
  platform/                 only platform/; SDL only in platform/backend/sdl/
  engine/, console/Console  platform/, engine/ and console/Console.h
  the game                  shell/ world/ game/ character/ console/Commands: anything below and
                            each other
  app/                      shell/Main.h and the SDL backend (besides tests and bench, the only
                            includer of the SDL backend)
  tools/                    platform/, their own folder and the format units
  tests/, bench/            anything; they alone (with the backend itself) use the headless backend
Usage: check_tree.py [--no-format]
"""
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

GAME = ("shell/", "world/", "game/", "character/", "console/Commands")
# The codecs of the game's files, which the content builder writes with the game's own code.
FORMAT_UNITS = ("game/MapFile.h", "character/SaveFile.h", "game/RecordFile.h")
HEADLESS = "platform/backend/headless/"
SDL_BACKEND = "platform/backend/sdl/"
# Besides the backend, SDL is included by the backend's own tests and by the benchmark that
# measures our rasterizer against SDL's renderer.
SDL_USERS = (SDL_BACKEND, "tests/smoke/", "bench/RenderBench.cpp")

# Includes allowed to break the rules; empty, so the check hides nothing.
KNOWN_EXCEPTIONS = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def tracked(*patterns):
    out = subprocess.run(["git", "-C", ROOT, "ls-files", "--", *patterns], check=True,
                         capture_output=True, text=True).stdout
    return [line for line in out.splitlines() if line]


def below_game(target):
    return target.startswith(("platform/", "engine/")) or target == "console/Console.h"


def allowed(source, target):
    """Whether `source` may include the project file `target` (both relative to the root)."""
    if target.startswith(HEADLESS):
        return source.startswith((HEADLESS, "tests/", "bench/", "fuzz/"))
    if target.startswith(SDL_BACKEND):
        return source.startswith((SDL_BACKEND, "app/", "tests/", "bench/"))
    # The tests, the benchmarks and the fuzz targets drive any unit they exercise.
    if source.startswith(("tests/", "bench/", "fuzz/")):
        return True
    if source.startswith("platform/"):
        return target.startswith("platform/")
    if source.startswith("engine/") or source.startswith("console/Console."):
        return below_game(target)
    if source.startswith(GAME):
        return below_game(target) or target.startswith(GAME)
    if source.startswith("app/"):
        return target == "shell/Main.h" or target.startswith(SDL_BACKEND)
    if source.startswith("tools/"):
        own = source.split("/")[0] + "/" + source.split("/")[1] + "/"
        return target.startswith(("platform/", own)) or target in FORMAT_UNITS
    return False


def resolve(source, name):
    """The include as a path from the root: written from the root, or beside the including file."""
    beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
    if not os.path.exists(os.path.join(ROOT, name)) and os.path.exists(os.path.join(ROOT, beside)):
        return beside
    return name


def include_faults():
    faults = []
    used = set()
    for source in tracked("*.h", "*.cpp"):
        with open(os.path.join(ROOT, source), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, name = match.groups()
                where = f"{source}:{number}: {line.strip()}"
                if re.match(r"SDL2?[/_.]|SDL$", name):
                    if not source.startswith(SDL_USERS):
                        faults.append(f"{where}: only {SDL_BACKEND} includes SDL")
                    continue
                if quote == "<":
                    continue
                target = resolve(source, name)
                if allowed(source, target):
                    continue
                if (source, target) in KNOWN_EXCEPTIONS:
                    used.add((source, target))
                    continue
                faults.append(f"{where}: breaks the layer rules")
    for source, target in sorted(KNOWN_EXCEPTIONS - used):
        print(f"check_tree: {source} no longer includes {target}: drop it from KNOWN_EXCEPTIONS")
    return faults


def format_faults():
    tool = shutil.which("clang-format")
    if tool is None:
        return ["clang-format is not installed (scripts/setup.sh installs it)"]
    faults = []
    files = tracked("*.h", "*.cpp")
    for start in range(0, len(files), 200):
        batch = files[start:start + 200]
        run = subprocess.run([tool, "--dry-run", "-Werror", *batch], cwd=ROOT, capture_output=True,
                             text=True)
        if run.returncode != 0:
            changed = sorted(set(re.findall(r"^([^:\s]+\.(?:h|cpp)):\d+:\d+: error", run.stderr, re.M)))
            faults += [f"{name}: clang-format would change it (run clang-format -i)" for name in changed]
            if not changed:
                faults.append(run.stderr.strip())
    return faults


def main():
    faults = include_faults()
    if "--no-format" not in sys.argv[1:]:
        faults += format_faults()
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check_tree: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    print("check_tree: includes keep to the layers, clang-format changes nothing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
