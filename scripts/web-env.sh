# Sourced by the web scripts: where the web build keeps its caches, and emscripten's environment.
# Debian's emscripten ships a frozen system-library cache; we work on a writable copy beside our own
# dependency builds, outside the clone, so a second build on the same machine starts warm.
JX_WEB_CACHE=${JX_WEB_CACHE:-/var/cache/jianxiu-web}
JX_WEB_JOBS=${JX_WEB_JOBS:-4}   # the machine is shared: never more than four compiler processes
mkdir -p "$JX_WEB_CACHE"

export EM_CONFIG="$JX_WEB_CACHE/em/config"
export EM_CACHE="$JX_WEB_CACHE/em/cache"
# emcc's JavaScript tools need Debian's node modules (acorn), whichever node runs them.
export NODE_PATH=/usr/share/nodejs

if [ ! -f "$JX_WEB_CACHE/em/ready" ]; then
  rm -rf "$JX_WEB_CACHE/em"
  mkdir -p "$JX_WEB_CACHE/em"
  cp -r /usr/share/emscripten/cache "$EM_CACHE"
  sed 's/^FROZEN_CACHE = .*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten > "$EM_CONFIG"
  touch "$JX_WEB_CACHE/em/ready"
fi
