#!/usr/bin/env bash
# Builds the Debian package a second time, from a fresh clone of the same
# commit in another folder, and compares it byte for byte with the package in
# BUILD (which the package test made): on a difference, diffoscope shows where.
#     test-reproducible.sh SOURCE BUILD
set -euo pipefail
source=$(realpath "$1")
build=$(realpath "$2")
if [[ -n $(git -C "$source" status --porcelain --untracked-files=no) ]]; then
    echo "skipped: $source has uncommitted changes, which a clone of its commit lacks"
    exit 0
fi
first=$(ls -t "$build"/norvessa_*.deb | head -n 1)

folder=$(mktemp -d /tmp/norvessa-again.XXXXXX)
trap 'rm -rf "$folder"' EXIT
git clone --quiet --no-hardlinks "$source" "$folder/elsewhere"
# A commit's time, not the clone's, dates what the build records.
SOURCE_DATE_EPOCH=$(git -C "$folder/elsewhere" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
# Configured as ./dev.sh configures BUILD, tests and all, in the same place
# within the clone: what is built beside the programs, and where, is part of
# how they were built.
cmake -S "$folder/elsewhere" -B "$folder/elsewhere/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$folder/elsewhere/build" --parallel "$(nproc)" >/dev/null
(cd "$folder/elsewhere/build" && cpack -G DEB >/dev/null)
second=$(ls "$folder"/elsewhere/build/norvessa_*.deb)

if cmp -s "$first" "$second"; then
    echo "the package built again in $folder is identical: $(sha256sum "$first" | cut -d' ' -f1)"
    exit 0
fi
echo "the package built again differs from $first:"
if command -v diffoscope >/dev/null; then
    diffoscope --text - "$first" "$second" | head -n 200 || true
else
    cmp "$first" "$second" || true
fi
exit 1
