#!/usr/bin/env bash
# Builds the Debian package, installs it with apt, starts each installed window
# under Xvfb, checks it, closes it and removes the package again.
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
desktop-file-validate /usr/share/applications/org.norvessa.Norvessa.desktop \
                      /usr/share/applications/org.norvessa.Norvessa.Finder.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.norvessa.Norvessa.metainfo.xml
for id in org.norvessa.Norvessa org.norvessa.Norvessa.Finder; do
    for icon in "32x32/apps/$id.png" "48x48/apps/$id.png" "scalable/apps/$id.svg"; do
        test -s "/usr/share/icons/hicolor/$icon"
    done
done
for page in norvessa norvessa-names norvessa-finder; do
    zcat "/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH"
done
/usr/bin/norvessa-names --format tsv 王小明 | grep -q "^王小明	4	3	8	5	7	11	15	9"
# OpenCC, which the programs open only when a character needs it.
/usr/bin/norvessa-names --format tsv 陈大文 | grep -q "^陳大文	11	"
# The 康熙 table, compiled in.
/usr/bin/norvessa-names --format tsv --strokes kangxi 陈大文 | grep -q "^陳大文	16	3	4	"

source "$here/../desktop.sh"
for window in "norvessa:Norvessa" "norvessa --strokes=kangxi:Norvessa（康熙筆畫）" "norvessa-finder:Norvessa 選名"; do
    read -ra command <<<"${window%%:*}"
    run_on_desktop env -u QT_QPA_PLATFORM "/usr/bin/${command[0]}" "${command[@]:1}" &
    program=$!
    /usr/bin/python3 "$here/../x11_window.py" --title "${window#*:}"
    exits_when_closed "$program" "the installed ${command[*]}"
done

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q norvessa
test ! -e /usr/bin/norvessa && test ! -e /usr/bin/norvessa-names && test ! -e /usr/bin/norvessa-finder
! dpkg-query -W -f='${Status}' norvessa 2>/dev/null | grep -q 'ok installed'
echo "package installed, ran and removed cleanly"
