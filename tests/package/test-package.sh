#!/usr/bin/env bash
# Builds the Debian package, installs it with apt, starts the installed program
# under Xvfb, checks its window, closes it and removes the package again.
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
if ((EUID != 0)); then echo "skipped: installing a package needs root"; exit 77; fi
if dpkg-query -W -f='${Status}' norvessa 2>/dev/null | grep -q 'ok installed'; then
    echo "skipped: norvessa is installed on this machine already"; exit 77
fi

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/norvessa_*.deb | head -n 1)
# Debian's own checker: no error and no warning.
lintian --fail-on error,warning "$deb"

xvfb=
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q norvessa >/dev/null 2>&1 || true
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb"
desktop-file-validate /usr/share/applications/org.norvessa.Norvessa.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.norvessa.Norvessa.metainfo.xml
for icon in 32x32/apps/org.norvessa.Norvessa.png 48x48/apps/org.norvessa.Norvessa.png \
            scalable/apps/org.norvessa.Norvessa.svg; do
    test -s "/usr/share/icons/hicolor/$icon"
done
for page in norvessa norvessa-names; do
    zcat "/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH"
done
/usr/bin/norvessa-names --format tsv 王小明 | grep -q "^王小明	4	3	8	5	7	11	15	9"
# OpenCC, which the programs open only when a character needs it.
/usr/bin/norvessa-names --format tsv 陈大文 | grep -q "^陳大文	11	"

source "$here/../desktop.sh"
run_on_desktop env -u QT_QPA_PLATFORM /usr/bin/norvessa &
program=$!
/usr/bin/python3 "$here/../x11_window.py"
status=0
wait "$program" || status=$?
echo "the installed program exited with status $status"
((status == 0))

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q norvessa
test ! -e /usr/bin/norvessa && test ! -e /usr/bin/norvessa-names
! dpkg-query -W -f='${Status}' norvessa 2>/dev/null | grep -q 'ok installed'
echo "package installed, ran and removed cleanly"
