#!/usr/bin/env bash
# The browser build: WebAssembly + WebGL2 with Debian 12's own emscripten, nothing downloaded but
# Debian packages. Installs what is missing, builds Bullet and pugixml from Debian's source packages
# with emcc into a cache outside the clone (keyed by the package versions, so an unchanged machine
# skips it), builds the game to build/web/ and serves it.
#
#   scripts/web.sh                 build, then serve on http://127.0.0.1:8080/
#   scripts/web.sh --build-only    build only
#   scripts/web.sh --port N        serve on port N
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PORT=8080
SERVE=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) SERVE=0 ;;
    --port) PORT="${2:?--port needs a number}"; shift ;;
    *) echo "usage: $0 [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
JOBS="${DUNKAVOR_WEB_JOBS:-4}" # the machine is shared: at most 4 compilers for the dependencies

# ---- packages -----------------------------------------------------------------------------------
NEEDED=(emscripten dpkg-dev cmake ninja-build libglm-dev libstb-dev python3 chromium nodejs)
missing=()
for package in "${NEEDED[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
SRC_LIST=/etc/apt/sources.list.d/dunkavor-web-src.sources
need_src=0
apt-cache showsrc bullet >/dev/null 2>&1 || need_src=1
if [ "${#missing[@]}" -gt 0 ] || [ "$need_src" -eq 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web.sh needs root once to install: ${missing[*]} (and a deb-src entry for bookworm)" >&2
    exit 1
  fi
  if [ "$need_src" -eq 1 ]; then
    cat >"$SRC_LIST" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  apt-get update
  [ "${#missing[@]}" -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
export NODE_PATH=/usr/share/nodejs # emscripten's JS tools need Debian's node modules

# ---- dependencies, built once per package versions ----------------------------------------------
DEP_SOURCES=(bullet pugixml)
key="emscripten-$(dpkg-query -W -f='${Version}' emscripten)"
for source in "${DEP_SOURCES[@]}"; do
  key+="_${source}-$(apt-cache showsrc "$source" | awk '/^Version:/ {print $2; exit}')"
done
for headers in libglm-dev libstb-dev; do # copied into the prefix
  key+="_${headers}-$(dpkg-query -W -f='${Version}' "$headers")"
done
key="$(printf '%s' "$key" | tr -c 'A-Za-z0-9._+\n-' '_')"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/dunkavor-web/$key"
PREFIX="$CACHE/prefix"

build_dep() { # name, cmake options...
  local name="$1"; shift
  local work="$CACHE/src"
  mkdir -p "$work"
  (cd "$work" && [ -n "$(ls -d "$name"-*/ 2>/dev/null)" ] || apt-get source "$name" >"$work/$name.source.log" 2>&1)
  local dir
  dir="$(ls -d "$work/$name"-*/ | head -1)"
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" >"$work/$name.configure.log"
  cmake --build "$work/build-$name" -j"$JOBS" >"$work/$name.build.log"
  cmake --install "$work/build-$name" >/dev/null
}

if [ ! -f "$CACHE/done" ]; then
  echo "Building the web dependencies into $CACHE (once per package versions)"
  rm -rf "$CACHE"
  mkdir -p "$PREFIX/include"
  build_dep bullet -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  build_dep pugixml -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF
  # Header-only libraries come from the installed Debian packages.
  cp -r /usr/include/glm "$PREFIX/include/"
  cp -r /usr/include/stb "$PREFIX/include/"
  rm -rf "$CACHE/src"
  touch "$CACHE/done"
else
  echo "Web dependencies are up to date in $CACHE"
fi

# ---- the browser tests' driver (tests/web, versions pinned in its lock file) -----------------------
if [ ! -d "$ROOT/tests/web/node_modules/playwright-core" ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$ROOT/tests/web" --no-audit --no-fund >/dev/null
fi

# ---- the game -----------------------------------------------------------------------------------
SITE="$ROOT/build/web"
OBJ="$ROOT/build/web-cmake"
emcmake cmake -S "$ROOT" -B "$OBJ" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDUNKAVOR_TESTS=OFF -DDUNKAVOR_DESKTOP=OFF -DDUNKAVOR_WEB_PREFIX="$PREFIX" -DDUNKAVOR_ASSETS_DIR=/assets -DDUNKAVOR_WEB_SITE="$SITE" >/dev/null
cmake --build "$OBJ" -j"${DUNKAVOR_WEB_GAME_JOBS:-3}" --target dunkavor_web_site
echo "The web build is in $SITE"

if [ "$SERVE" -eq 1 ]; then
  echo "Serving on http://127.0.0.1:$PORT/ (Ctrl+C stops)"
  exec python3 "$ROOT/app/web/serve.py" --port "$PORT" "$SITE"
fi
