# A minimal Debian root for timing a newcomer's path, sourced by the scripts beside it.
# Before sourcing: work=<folder>. Gives ensure_base, fresh_root [x11], in_root, cleanup,
# stop_root_processes; cleanup runs at exit.
# shellcheck shell=bash disable=SC2154 # work and repo are set by the script that sources this
suite=${SUITE:-bookworm}
root=
mkdir -p "$work"

# The minimal root is made once and kept in $work/base; each run works on a copy of it.
ensure_base() {
    command -v debootstrap >/dev/null || { echo "needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }
    local mirror
    mirror=$(awk '/^URIs:/ { print $2; exit } /^deb / { print $2; exit }' \
        /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | head -n 1)
    if [ ! -e "$work/base/.complete" ]; then
        rm -rf "$work/base"
        debootstrap --variant=minbase "$suite" "$work/base" "$mirror" >"$work/debootstrap.log"
        touch "$work/base/.complete"
    fi
}

# Ends whatever runs inside the root (the program, a build, a test run).
stop_root_processes() {
    local link pid
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] || continue
        pid=${link#/proc/}
        kill "${pid%/root}" 2>/dev/null || true
    done
}

cleanup() {
    if [ -n "$root" ]; then
        stop_root_processes
        sleep 0.5
        for m in tmp/.X11-unix sys dev proc; do umount -R "$root/$m" 2>/dev/null || true; done
        # Never into a file system still mounted there (the host's /dev or X sockets).
        if grep -q " $root/" /proc/mounts; then
            echo "left $root in place: something is still mounted there" >&2
        else
            rm -rf --one-file-system "$root"
        fi
        root=
    fi
}
trap cleanup EXIT

# fresh_root [x11]: a copy of the minimal root with this machine's apt sources and a clone of
# the repository's committed HEAD in /src/tavelnor. With x11 the host's X sockets are shared,
# for a program shown on an X server outside the root.
fresh_root() {
    cleanup
    # A root an interrupted run left behind goes too.
    root=$work/root
    cleanup
    [ ! -e "$work/root" ] || { echo "cannot remove $work/root" >&2; exit 1; }
    root=$work/root
    cp -a "$work/base" "$root"
    rm -f "$root/etc/apt/sources.list"
    mkdir -p "$root/etc/apt/sources.list.d"
    cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null || true
    [ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$root/etc/apt/"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # This machine's own certificate authorities (an egress proxy's), which every machine of
    # its kind has: ca-certificates takes them in when the run installs it.
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/" 2>/dev/null || true
    git clone -q "$repo" "$root/src/tavelnor"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    if [ "${1:-}" = x11 ]; then
        mkdir -p "$root/tmp/.X11-unix"
        # A machine that never ran an X server has no socket folder yet.
        [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
        mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    fi
}

# The machine's environment as far as it says how to reach the outside (proxies, which
# certificate authorities to trust); nothing else of the session's comes in.
machine_env=()
while IFS= read -r -d '' setting; do
    case ${setting%%=*} in
    [Hh][Tt][Tt][Pp]*_[Pp][Rr][Oo][Xx][Yy] | [Nn][Oo]_[Pp][Rr][Oo][Xx][Yy] | *SSL_CERT* | *CA_CERTS* | \
        *CA_BUNDLE* | *SSL_CAINFO* | PIP_CERT)
        machine_env+=("$setting")
        ;;
    esac
done < <(env -0)

in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        "${machine_env[@]}" "$@"
}

elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }
