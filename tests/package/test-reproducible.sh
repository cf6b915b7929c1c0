#!/usr/bin/env bash
# Builds the Debian package again, from a fresh clone of the same commit, as a
# builder who shares nothing with the first that a package may record: another
# folder for the clone and another outside it for the build, on a tmpfs of its
# own, another user, host name and reported kernel, umask 0077, the time zone
# UTC+14 and the locale zh_TW.UTF-8. Then packages that build once more with
# umask 0002 in en_US.UTF-8 and UTC+8. Each package must be byte for byte the
# one in BUILD (which the package test made): on a difference, diffoscope
# shows where.
#     test-reproducible.sh SOURCE BUILD
set -euo pipefail
# In a mount namespace of its own, so that the tmpfs goes when the test ends.
if [[ -z ${NORVESSA_OWN_MOUNTS:-} ]]; then
    exec unshare --mount --propagation private -- env NORVESSA_OWN_MOUNTS=1 "$0" "$@"
fi
source=$(realpath "$1")
build=$(realpath "$2")
if [[ -n $(git -C "$source" status --porcelain --untracked-files=no) ]]; then
    echo "skipped: $source has uncommitted changes, which a clone of its commit lacks"
    exit 0
fi
first=$(ls -t "$build"/norvessa_*.deb | head -n 1)

folder=$(mktemp -d /tmp/norvessa-again.XXXXXX)
trap 'umount "$folder/outside" 2>/dev/null; rm -rf "$folder"' EXIT
git clone --quiet --no-hardlinks "$source" "$folder/elsewhere"
# A commit's time, not the clone's, dates what the build records.
epoch=$(git -C "$folder/elsewhere" log -1 --format=%ct)
# The two locales, made here rather than in the system's list.
mkdir "$folder/locales"
for locale in zh_TW en_US; do
    localedef --no-archive -i $locale -f UTF-8 "$folder/locales/$locale.UTF-8"
done
mkdir "$folder/home" "$folder/outside"
# Where its folders have other sizes than on ext4.
mount -t tmpfs -o size=4g tmpfs "$folder/outside"
chmod 0755 "$folder"
chown -R nobody:nogroup "$folder/elsewhere" "$folder/home" "$folder/outside"

# another_builder UMASK LOCALE TIME_ZONE COMMAND: the command run as nobody, on
# a host of another name whose kernel says it is Linux 2.6.
another_builder() {
    unshare --uts -- sh -c 'hostname "$0" && exec "$@"' builder.elsewhere.example \
        setarch "$(uname -m)" --uname-2.6 \
        setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$folder/home" USER=nobody LOGNAME=nobody \
               LOCPATH="$folder/locales" LANG="$2" LC_ALL="$2" TZ="$3" SOURCE_DATE_EPOCH="$epoch" \
        bash -c "umask $1 && locale >/dev/null && $4"
}

same_as_first() {  # same_as_first PACKAGE WHAT
    if cmp -s "$first" "$1"; then
        echo "the package $2 is identical: $(sha256sum "$1" | cut -d' ' -f1)"
        return
    fi
    echo "the package $2 differs from $first:"
    if command -v diffoscope >/dev/null; then
        diffoscope --text - "$first" "$1" | head -n 200 || true
    else
        cmp "$first" "$1" || true
    fi
    exit 1
}

# Configured as ./dev.sh configures BUILD, tests and all: what is built beside
# the programs is part of how they were built.
another_builder 0077 zh_TW.UTF-8 Pacific/Kiritimati \
    "cmake -S '$folder/elsewhere' -B '$folder/outside/build' -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
     cmake --build '$folder/outside/build' --parallel ${NORVESSA_JOBS:-$(nproc)} >/dev/null &&
     cd '$folder/outside/build' && cpack -G DEB >/dev/null"
second=$(ls "$folder"/outside/build/norvessa_*.deb)
same_as_first "$second" "built again by another user elsewhere (umask 0077, zh_TW.UTF-8, UTC+14)"

rm "$second"
another_builder 0002 en_US.UTF-8 Asia/Taipei "cd '$folder/outside/build' && cpack -G DEB >/dev/null"
same_as_first "$second" "packed again with umask 0002 in en_US.UTF-8 and UTC+8"
