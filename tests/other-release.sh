#!/usr/bin/env bash
# Runs the release suite and the package test (./dev.sh release) in a fresh
# root of the other Debian release, made by mmdebstrap from the archive this
# machine's apt uses: Debian 13 on a Debian 12 machine, 12 on 13. mmdebstrap
# mounts /proc, /sys and /dev in a mount namespace of its own and deletes the
# root when it ends, so that no mount and no file outlives the run, whether
# the suite passes or fails.
#     other-release.sh SOURCE
set -euo pipefail
source=$(realpath "$1")
# shellcheck source=/dev/null
. /etc/os-release
case $VERSION_CODENAME in
    bookworm) other=trixie ;;
    *) other=bookworm ;;
esac

# This machine's own sources (deb822), for the other release's suites.
sources=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -E "s/\b$VERSION_CODENAME\b/$other/g")
[[ -n $sources ]] || { echo "no deb822 apt sources in /etc/apt/sources.list.d to take the archive from" >&2; exit 1; }

echo "Debian $other: the release suite and the package test in a fresh root"
# The project as it stands (committed or not, without build folders).
tree=$(mktemp /tmp/norvessa-tree.XXXXXX.tar)
trap 'rm -f "$tree"' EXIT
git -C "$source" ls-files -z --cached --others --exclude-standard \
    | (cd "$source" && tar --null -T - -cf "$tree")
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}

mmdebstrap --mode=unshare --variant=apt --format=null --include=ca-certificates \
    --customize-hook="mkdir \"\$1/norvessa\" && tar -xf '$tree' -C \"\$1/norvessa\"" \
    --customize-hook="chroot \"\$1\" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
                      SOURCE_DATE_EPOCH=$epoch /norvessa/dev.sh release" \
    "$other" /dev/null - <<<"$sources"
