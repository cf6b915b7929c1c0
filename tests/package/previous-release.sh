#!/usr/bin/env bash
# Writes the files of the previous release, 1.2.1, from SOURCE's history into
# TREE, and prints the time of its commit, which dates its package.
#     previous-release.sh SOURCE TREE
set -euo pipefail
# Its tag where the clone has tags, else the commit that was released as 1.2.1.
commit=$(git -C "$1" rev-parse -q --verify 'v1.2.1^{commit}' || echo 7fdd4fff2c014b138fbcc46fbc24c5110950289b)
mkdir -p "$2"
git -C "$1" archive "$commit" | tar -x -C "$2"
git -C "$1" log -1 --format=%ct "$commit"
