#!/bin/sh
# The classics' corrections hold every converted phrase at stake: with an
# exception or a rule taken out, the index is not made, and the build names
# the phrase that lost its review.
#     classics_review.sh SOURCE TARBALL OPENCC_SONAME
set -eu
source=$1 tarball=$2 soname=$3
folder=$(mktemp -d) && mkdir "$folder/made"
trap 'rm -rf "$folder"' EXIT
cp "$source"/data/make-classics-index.py "$source"/data/classics_corrections.py "$source"/data/*.tsv "$folder"
made() {
    ! python3 "$folder/make-classics-index.py" "$tarball" "$folder/classics-corrections.tsv" \
        "$folder/source-judgement.tsv" "$folder/unfit-characters.tsv" "$soname" "$folder/made/classics.index" 2>"$folder/error"
}
# 於我歸處 without its exception is printed 于我歸處, which the list never reviewed.
grep -v '^詩經	exception	于我歸	' "$source/data/classics-corrections.tsv" >"$folder/classics-corrections.tsv"
made && grep -q '詩經·曹風·蜉蝣	于我歸處' "$folder/error" || { cat "$folder/error"; exit 1; }
# 論語 without its rule for 干 leaves 子張學幹祿 unreviewed.
grep -v '^論語	rule	幹干	' "$source/data/classics-corrections.tsv" >"$folder/classics-corrections.tsv"
made && grep -q '論語·為政「子張學幹祿」: 論語 has no rule for 幹' "$folder/error" || { cat "$folder/error"; exit 1; }
# The tables as they are make the index.
cp "$source/data/classics-corrections.tsv" "$folder"
! made || { cat "$folder/error"; exit 1; }
echo "every phrase at stake is reviewed, and a row taken out is named"
