#!/usr/bin/env bash
# Installs what the web build and its browser tests need, beside scripts/setup.sh: Debian's emscripten
# and chromium, the tools that unpack and generate the libraries' sources (the source entries for
# bookworm are added to apt when missing), the packaging step's image and font libraries, and the
# browser driver from npm at the versions in tests/web/package-lock.json. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(emscripten chromium dpkg-dev tcl python3-pil python3-fonttools fonts-noto-cjk ccache)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

update=0
# apt-get source needs source entries; only the main archive has them for every version we build.
if ! grep -rqs "^Types: deb-src" /etc/apt/sources.list.d/ && ! grep -qs "^deb-src .*debian.* bookworm" /etc/apt/sources.list; then
  $SUDO tee /etc/apt/sources.list.d/jianxiu-web-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  update=1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ $update -eq 1 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The browser driver drives Debian's chromium (it downloads no browser of its own).
if [ ! -d tests/web/node_modules ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  touch tests/web/node_modules
fi
echo "setup-web: ready"
