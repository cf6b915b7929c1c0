#!/usr/bin/env bash
# clang-tidy, as .clang-tidy sets it up, over every source of the project:
# the programs, the tests (the fuzz targets among them) and the benchmarks, not
# what Qt's tools or the build generate. Any finding fails.
#     tidy.sh SOURCE BUILD
set -euo pipefail
source=$(realpath "$1")
build=$2
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DNORVESSA_FUZZ=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# What the sources include from the build: the 康熙 table and Qt's moc files.
mapfile -t generated < <(cmake --build "$build" --target help | grep -o '[A-Za-z0-9_-]*_autogen$' | sort -u)
cmake --build "$build" --parallel "${NORVESSA_JOBS:-$(nproc)}" --target analysis "${generated[@]}" >/dev/null
run-clang-tidy -quiet -p "$build" "^$source/(analysis|widgets|ui|finder|names|tests|benchmarks)/.*\.cpp$"
