#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when they are missing.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config clang-format
    libsdl2-dev libopenmpt-dev libsndfile1-dev libfreetype-dev libcairo2-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool sox python3
    strace # the file tests watch which paths a process looks at
    x11-apps
    libyaml-cpp-dev
    locales # the locale sources and charmaps the decimal separator's test builds a comma locale from
    tecnoballz-data # ships tracker modules the audio tests play, made by a tool other than ours
    clang-16 libclang-rt-16-dev llvm # the fuzz targets: a clang that compiles the project, libFuzzer, the symbolizer
    qemu-user # the renderer's tests on an emulated processor without AVX
)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
