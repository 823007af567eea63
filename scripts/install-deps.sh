#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; skips what is already there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  libwebkit2gtk-4.1-dev webkit2gtk-driver xvfb xauth dbus libegl-dev libgles-dev libxtst-dev
  libcurl4-openssl-dev libnotify-dev libbrotli-dev nlohmann-json3-dev
  libexpected-dev libssl-dev libpcre2-dev libcairo2-dev libwebp-dev
  libicu-dev libsqlite3-dev libfontconfig-dev
  chromium nodejs npm curl
  fonts-wqy-zenhei fonts-noto-color-emoji
)
# One query for all of them: a dpkg call per package takes most of a second on a busy machine.
declare -A installed=()
while read -r name state; do
  [ "$state" != installed ] || installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
# node and npm may come from elsewhere on the machine; only ask apt when the command is absent
filtered=()
for p in "${missing[@]}"; do
  case "$p" in
    nodejs) command -v node >/dev/null || filtered+=("$p") ;;
    npm) command -v npm >/dev/null || filtered+=("$p") ;;
    *) filtered+=("$p") ;;
  esac
done
if [ ${#filtered[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "installing: ${filtered[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${filtered[@]}"
fi
