# Sourced: what a fresh root of a Debian release needs, made by mmdebstrap from
# the archive this machine's apt uses.

# apt_sources RELEASE: this machine's own sources (deb822), for RELEASE's suites.
apt_sources() {
    local sources
    # shellcheck source=/dev/null
    sources=$(. /etc/os-release && cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
              sed -E "s/\b$VERSION_CODENAME\b/$1/g")
    [[ -n $sources ]] || { echo "no deb822 apt sources in /etc/apt/sources.list.d to take the archive from" >&2; return 1; }
    echo "$sources"
}

# A customize hook that runs a command in the root ($1), as root, in a clean environment.
# shellcheck disable=SC2016  # $1 is the hook's, expanded when it runs
in_root='chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8'
