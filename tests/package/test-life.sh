#!/usr/bin/env bash
# The package's whole life in a clean root of a Debian release, made by
# mmdebstrap from the archive this machine's apt uses: the previous release's
# package installed with apt, upgraded to this one, each program run once,
# the package removed and purged; then the root's files, alternatives and
# dpkg records must be what they were before it came, as piuparts checks.
# mmdebstrap deletes the root when it ends, pass or fail.
#     test-life.sh RELEASE PREVIOUS.deb NEW.deb
set -euo pipefail
self=$(realpath "$0")
here=$(dirname "$self")

if [[ ${1:-} == --inside ]]; then
    # In the root, as root, with the packages and the helpers in /life.
    cd /life
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q --no-install-recommends xvfb xauth dbus-daemon python3 python3-xlib >/dev/null
    # What both packages depend on and recommend comes first, so that what
    # changes from here on is the package's alone.
    needs=()
    for deb in previous.deb new.deb; do
        for field in Depends Recommends; do
            value=$(dpkg-deb -f "$deb" "$field")
            [[ -n $value ]] && needs+=("$value")
        done
    done
    apt-get satisfy -y -q --no-install-recommends "${needs[@]}" >/dev/null

    # Every path outside the kernel's, the temporary and the caches', with its
    # type; the alternatives; what dpkg keeps of each package.
    snapshot() {
        find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /var/tmp \
                        -o -path /var/cache -o -path /var/log -o -path /var/lib/apt -o -path /var/lib/dpkg \
                        -o -path /root -o -path /life \) -prune -o -printf '%y %p\n' | LC_ALL=C sort
        update-alternatives --get-selections
        ls /var/lib/dpkg/info
    }
    installed() { dpkg-query -W -f='${Status} ${Version}' norvessa 2>/dev/null || true; }
    snapshot >before

    apt-get install -y -q ./previous.deb >/dev/null
    echo "installed: $(installed)"
    [[ $(installed) == "install ok installed $(dpkg-deb -f previous.deb Version)" ]]
    apt-get install -y -q ./new.deb >/dev/null
    echo "upgraded: $(installed)"
    [[ $(installed) == "install ok installed $(dpkg-deb -f new.deb Version)" ]]

    /usr/bin/norvessa-names --format tsv 王小明 | grep -q "^王小明	4	3	8	5	7	11	15	9"
    # shellcheck source=/dev/null
    source ./desktop.sh
    for window in "norvessa:Norvessa" "norvessa-finder:Norvessa 選名"; do
        run_on_desktop "/usr/bin/${window%%:*}" &
        program=$!
        python3 ./x11_window.py --title "${window#*:}"
        exits_when_closed "$program" "${window%%:*}, opened and closed,"
    done
    kill "$xvfb"

    apt-get remove -y -q norvessa >/dev/null
    for program in norvessa norvessa-names norvessa-finder; do [[ ! -e /usr/bin/$program ]]; done
    echo "removed: $(installed)"
    # Removed, a package from a file is no longer known to apt: dpkg purges it.
    dpkg --purge norvessa
    echo "purged: $(installed)"
    [[ -z $(installed) || $(installed) == "unknown ok not-installed "* ]]
    snapshot >after
    if ! diff -u before after; then
        echo "the package left the root changed (above: - before it came, + after its purge)"
        exit 1
    fi
    echo "nothing of the package is left"
    exit 0
fi

release=$1
previous=$(realpath "$2")
new=$(realpath "$3")
source "$here/../debian-root.sh"
sources=$(apt_sources "$release")

echo "Debian $release: $(basename "$previous") installed, upgraded to $(basename "$new"), run, removed and purged"
mmdebstrap --mode=unshare --variant=apt --format=null \
    --customize-hook='mkdir "$1/life"' \
    --customize-hook="copy-in '$self' '$here/../desktop.sh' '$here/../x11_window.py' /life" \
    --customize-hook="upload '$previous' /life/previous.deb" \
    --customize-hook="upload '$new' /life/new.deb" \
    --customize-hook="$in_root bash /life/test-life.sh --inside" \
    "$release" /dev/null - <<<"$sources"
