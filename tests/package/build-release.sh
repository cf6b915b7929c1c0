#!/usr/bin/env bash
# Builds the Debian package of a release from its files in TREE, without its
# tests, and moves it into OUT. SOURCE_DATE_EPOCH dates it.
#     build-release.sh TREE OUT
set -euo pipefail
tree=$(realpath "$1")
cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$tree/build" --parallel "${NORVESSA_JOBS:-$(nproc)}" >/dev/null
(cd "$tree/build" && cpack -G DEB >/dev/null)
mkdir -p "$2"
mv "$tree"/build/norvessa_*.deb "$2"/
