#!/usr/bin/env bash
# Runs the release suite and the package test (./dev.sh release) in a fresh
# root of the other Debian release, made by mmdebstrap from the archive this
# machine's apt uses: Debian 13 on a Debian 12 machine, 12 on 13, with its
# /tmp a tmpfs as Debian 13 has it by default. There it builds the previous
# release's package too, and then both packages live their whole life in a
# clean root of that release (test-life.sh). mmdebstrap
# mounts /proc, /sys and /dev in a mount namespace of its own and deletes the
# root when it ends, so that no mount and no file outlives the run, whether
# the suite passes or fails.
#     other-release.sh SOURCE
set -euo pipefail
source=$(realpath "$1")
source "$source/tests/debian-root.sh"
# shellcheck source=/dev/null
. /etc/os-release
case $VERSION_CODENAME in
    bookworm) other=trixie ;;
    *) other=bookworm ;;
esac
sources=$(apt_sources "$other")

echo "Debian $other: the release suite and the package test in a fresh root"
folder=$(mktemp -d /tmp/norvessa-other.XXXXXX)
trap 'rm -rf "$folder"' EXIT
# The project as it stands (committed or not, without build folders), and the previous release.
git -C "$source" ls-files -z --cached --others --exclude-standard \
    | (cd "$source" && tar --null -T - -cf "$folder/tree.tar")
# The classics, fetched by ./dev.sh outside the clone, where the root's build finds them too.
# shellcheck source=data/classics.conf
. "$source/data/classics.conf"
classics=$classics_tarball
[[ -f $classics ]] || { echo "$classics is missing: ./dev.sh fetches it" >&2; exit 1; }
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
previous_epoch=$("$source/tests/package/previous-release.sh" "$source" "$folder/previous")
tar -cf "$folder/previous.tar" -C "$folder/previous" .

mmdebstrap --mode=unshare --variant=apt --format=null --include=ca-certificates \
    --customize-hook="mkdir \"\$1/norvessa\" \"\$1/previous\" && tar -xf '$folder/tree.tar' -C \"\$1/norvessa\" &&
                      tar -xf '$folder/previous.tar' -C \"\$1/previous\"" \
    --customize-hook="mkdir -p \"\$1$(dirname "$classics")\" && cp '$classics' \"\$1$classics\"" \
    --customize-hook='mount -t tmpfs tmpfs "$1/tmp"' \
    --customize-hook="$in_root SOURCE_DATE_EPOCH=$epoch NORVESSA_JOBS=${NORVESSA_JOBS:-$(nproc)} /norvessa/dev.sh release" \
    --customize-hook="$in_root SOURCE_DATE_EPOCH=$previous_epoch \
                      /norvessa/tests/package/build-release.sh /previous /packages/previous" \
    --customize-hook="mkdir \"\$1/packages/new\" && cp \"\$1\"/norvessa/build/norvessa_*.deb \"\$1/packages/new/\"" \
    --customize-hook="copy-out /packages '$folder'" \
    --customize-hook='umount "$1/tmp"' \
    "$other" /dev/null - <<<"$sources"

"$source/tests/package/test-life.sh" "$other" "$folder"/packages/previous/norvessa_*.deb \
                                     "$folder"/packages/new/norvessa_*.deb
