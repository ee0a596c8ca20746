#!/usr/bin/env bash
# Installs the Debian package as a user of a fresh Debian 12 would, in a new minimal chroot:
# `dpkg -i`, then `apt-get -f install` fetches the dependencies; `shipdrift` started from PATH
# on a private Xvfb must open its window and end with status 0 on Escape; `dpkg -r` must leave
# none of its files. Needs root and the network (debootstrap and apt fetch about 150 MB) and
# takes a few minutes, so it is not part of the test command, which installs the package into a
# throwaway dpkg root instead.
# Usage: check-deb-chroot.sh [package.deb]   (default: build-packages/shipdrift_*.deb)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/window.sh

# Second stage, on the private display: start the installed program inside the chroot. The
# chroot reaches the X server through its abstract socket, which a chroot does not hide.
if [[ ${1:-} == --inside-xvfb ]]; then
  chroot "$2" env -i DISPLAY="$DISPLAY" HOME=/root PATH=/usr/bin:/bin shipdrift &
  pid=$!
  window=$(wait_for_window shipdrift 10 "$pid") || { kill "$pid"; fail "shipdrift opened no window, or ended first"; }
  xwininfo -id "$window" | awk '/Width:|Height:/ { printf "  window %s %s\n", $1, $2 }'
  end_with_escape "$window" "$pid"
  exit 0
fi

[[ $(id -u) -eq 0 ]] || { echo "check-deb-chroot.sh: building a chroot needs root" >&2; exit 1; }
deb=$(realpath "${1:-$(ls build-packages/shipdrift_*.deb 2>/dev/null | tail -n1)}")
[[ -f $deb ]] || { echo "check-deb-chroot.sh: no package; run scripts/package.sh first" >&2; exit 1; }
install_missing_packages debootstrap xvfb xauth xdotool x11-utils

root=$(mktemp -d)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "check-deb-chroot: making a minimal Debian 12 in $root"
debootstrap --variant=minbase bookworm "$root" "${DEBIAN_MIRROR:-http://deb.debian.org/debian}" >"$root.log" 2>&1 ||
  { tail -n 20 "$root.log" >&2; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i DEBIAN_FRONTEND=noninteractive PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
# apt's download sandbox user cannot write into a chroot made by root: download as root.
apt_in_root() { in_root apt-get -o APT::Sandbox::User=root "$@" 2>"$root/tmp/apt.err" || { cat "$root/tmp/apt.err" >&2; exit 1; }; }

echo "check-deb-chroot: dpkg -i $(basename "$deb"), then apt-get -f install"
in_root dpkg -i "/tmp/$(basename "$deb")" >/dev/null 2>&1 || true
apt_in_root update -qq
apt_in_root install -f -y -q -o Dpkg::Progress-Fancy=0 >"$root/tmp/apt.out"
echo "  apt set up $(grep -c '^Setting up' "$root/tmp/apt.out") packages"
[[ $(in_root dpkg-query -W -f='${Status}' shipdrift) == "install ok installed" ]] ||
  fail "shipdrift is not installed after apt-get -f install"
in_root dpkg -L shipdrift >"$root/tmp/files"

echo "check-deb-chroot: shipdrift from PATH on a private Xvfb"
scripts/lib/with-xvfb.sh bash "$0" --inside-xvfb "$root"

echo "check-deb-chroot: dpkg -r shipdrift"
in_root dpkg -r shipdrift >/dev/null
while read -r path; do
  [[ -f $root$path || -L $root$path ]] && fail "dpkg -r left $path"
done <"$root/tmp/files"
echo "check-deb-chroot: installed, ran and removed cleanly"
