# Sourced by the setup scripts: root or sudo, and Debian packages installed only when missing.

# Empty when running as root, (sudo) otherwise; set by tv_need_root.
tv_sudo=()

# Exits with a message naming the caller ($1) when neither root nor sudo is at hand.
tv_need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "$1: need root or sudo to install packages" >&2; exit 1; }
    tv_sudo=(sudo)
  fi
}

tv_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# tv_apt_install CALLER PACKAGE...: refreshes the package lists and installs the packages given;
# does nothing when none is given.
tv_apt_install() {
  local who="$1"
  shift
  [ $# -gt 0 ] || return 0
  echo "$who: installing $*"
  tv_need_root "$who"
  export DEBIAN_FRONTEND=noninteractive
  "${tv_sudo[@]}" apt-get update -qq
  "${tv_sudo[@]}" apt-get install -y -qq --no-install-recommends "$@"
}
