#!/usr/bin/env bash
# Builds dunkavor (installing what is missing) and starts the game. Extra arguments go to dunkavor.
#
# Online versus: when no versus server is configured (no --versus-server here, none stored in the
# settings other than an earlier local one), a local nats-server (JetStream on, 127.0.0.1, a free
# port, its configuration, users and data in the cache folder) and one dunkavor-matchmaker are
# started, or the running ones reused, and the game gets a player user of its own: two windows on
# this machine play each other. They keep running for the next window; stop them with
#   kill $(cat "${XDG_CACHE_HOME:-$HOME/.cache}/dunkavor/online/"*.pid)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default

args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " ${args[*]-} " != *" --headless "* ]]; then
  echo "No display found: playing headless (the scenes passed through are printed)."
  args=(--headless "${args[@]}")
fi

build=./build/default/app
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/dunkavor"
for ((i = 0; i < ${#args[@]}; ++i)); do
  [ "${args[$i]}" = --data-dir ] && [ $((i + 1)) -lt ${#args[@]} ] && data_dir="${args[$((i + 1))]}"
done
online="${XDG_CACHE_HOME:-$HOME/.cache}/dunkavor/online"
stored="$(sed -n 's/^versus_server\t//p' "$data_dir/settings.txt" 2>/dev/null || true)"
local_url="$(cat "$online/url" 2>/dev/null || true)"

port_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

start_local_online() {
  mkdir -p "$online"
  local port="${local_url##*:}"
  if ! alive "$online/server.pid" || ! port_answers "${port:-0}"; then
    port=14222
    while port_answers "$port"; do port=$((port + 1)); done
    "$build/matchmaker/dunkavor-matchmaker" --write-config "$online" --port "$port" --players 8 >/dev/null
    nats-server -c "$online/nats.conf" >"$online/server.log" 2>&1 &
    echo $! >"$online/server.pid"
    for _ in $(seq 50); do port_answers "$port" && break; sleep 0.1; done
    echo "nats://127.0.0.1:$port" >"$online/url"
    rm -f "$online/matchmaker.pid"
  fi
  if ! alive "$online/matchmaker.pid"; then
    "$build/matchmaker/dunkavor-matchmaker" --server "nats://127.0.0.1:$port" --creds "$online/mm.creds" \
      >"$online/matchmaker.log" 2>&1 &
    echo $! >"$online/matchmaker.pid"
  fi
  # A player user of its own: the first whose lock no running game holds (the game keeps the lock).
  for slot in $(seq 8); do
    exec {lock}>"$online/p$slot.lock"
    if flock -n "$lock"; then
      args+=(--versus-server "$(cat "$online/url")" --versus-creds "$online/p$slot.creds")
      echo "Online versus on the local server $(cat "$online/url") as player p$slot."
      return
    fi
    exec {lock}>&-
  done
  echo "All 8 local players are in use: versus against the computer only."
}

if [[ " ${args[*]-} " != *" --versus-server "* ]] && { [ -z "$stored" ] || [ "$stored" = "$local_url" ]; } &&
   command -v nats-server >/dev/null && [ -x "$build/matchmaker/dunkavor-matchmaker" ]; then
  start_local_online
fi
exec "$build/dunkavor" "${args[@]}"
