#!/usr/bin/env bash
# Installs what the browser build needs and unpacks the Debian sources of exactly the library
# versions the desktop build links, for scripts/build-web.sh to compile with emcc.
# Quick when everything is already there. Sources land in $TV_WEB_SRC (default build-web/src).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src_dir="${TV_WEB_SRC:-$root/build-web/src}"

packages=(emscripten dpkg-dev python3 libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev)
# The desktop's -dev packages name the versions the browser build must match.
dev_packages=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfreetype-dev libbox2d-dev)

. "$root/scripts/lib/packages.sh"
tv_need_root setup-web
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}" "${dev_packages[@]}"; do tv_installed "$p" || missing+=("$p"); done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  tv_apt_install setup-web "${missing[@]}"
  updated=1
fi

# Source name and version of each library, as the installed -dev package records them.
want=()
for p in "${dev_packages[@]}"; do
  line="$(dpkg-query -W -f='${source:Package} ${source:Version}' "$p")"
  want+=("${line% *}=${line#* }")
done

need_source=()
for w in "${want[@]}"; do
  name="${w%%=*}"
  version="${w#*=}"
  [ -f "$src_dir/$name.version" ] && [ "$(cat "$src_dir/$name.version")" = "$version" ] && continue
  need_source+=("$w")
done
[ ${#need_source[@]} -eq 0 ] && exit 0

# A deb-src entry mirroring each deb entry of the machine's own archive, so the sources come from
# the same place and the same signing key as the installed binaries.
src_list=/etc/apt/sources.list.d/tv-src.sources
if [ ! -f "$src_list" ]; then
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" = "$src_list" ] && continue
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Enabled: *no/ {
           out = ""
           n = split($0, lines, "\n")
           for (i = 1; i <= n; i++) {
             l = lines[i]
             if (l ~ /^#/) continue
             if (l ~ /^Types:/) l = "Types: deb-src"
             out = out l "\n"
           }
           printf "%s\n", out
         }' "$f" >>"$tmp"
  done
  if [ ! -s "$tmp" ]; then
    echo "setup-web: no deb entries in /etc/apt/sources.list.d/*.sources to mirror as deb-src" >&2
    rm -f "$tmp"
    exit 1
  fi
  "${tv_sudo[@]}" install -m 0644 "$tmp" "$src_list"
  rm -f "$tmp"
  updated=0
fi
[ "$updated" -eq 1 ] || "${tv_sudo[@]}" apt-get update -qq

mkdir -p "$src_dir"
for w in "${need_source[@]}"; do
  name="${w%%=*}"
  version="${w#*=}"
  echo "setup-web: fetching the source of $name $version"
  work="$(mktemp -d "$src_dir/.fetch.XXXXXX")"
  chmod 0755 "$work" # apt downloads as its own unprivileged user
  # apt checks each file against the archive's signed Sources index; dpkg-source then checks the
  # tarballs against the .dsc before unpacking.
  (cd "$work" && apt-get source -qq --download-only "$name=$version")
  dsc="$(ls "$work"/*.dsc)"
  rm -rf "${src_dir:?}/$name"
  # No Debian maintainers' keyring here: the archive's signature above is what vouches for the files.
  (cd "$work" && dpkg-source -q -x "$dsc" "$src_dir/$name" 2> >(grep -v '^gpgv:' >&2) >/dev/null)
  rm -rf "$work" "$src_dir/${name}_"*.orig*.tar.*
  echo "$version" >"$src_dir/$name.version"
done
