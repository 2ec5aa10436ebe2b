#!/usr/bin/env bash
# Builds Yarrowbit and plays it in a window. Extra arguments go to the game,
# e.g. ./play.sh --size 720x1280
#
# Unless a ranking server is configured (--ranking-server, or the build's
# YB_RANKING_SERVER setting), a local yarrowbit-rankd runs alongside the game
# on loopback and stops with it, so the leaderboard works out of the box. It
# serves the content server's pictures too, and the game is pointed at it
# for them unless a content server is configured (--content-server, or
# YB_CONTENT_SERVER), so sharing carries a picture.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target yarrowbit yarrowbit-rankd rankd_content

build=build/release
args=("$@")

# configured NAME: the game's --NAME-server is given, or the build sets YB_NAME_SERVER.
configured() {
  local arg setting
  setting=$(echo "$1" | tr '[:lower:]' '[:upper:]')
  for arg in "${args[@]}"; do
    case "$arg" in --"$1"-server|--"$1"-server=*) return 0 ;; esac
  done
  grep -q "^YB_${setting}_SERVER:STRING=." "$build/CMakeCache.txt"
}

if ! configured ranking; then
  port_file=$(mktemp)
  "$build/server/yarrowbit-rankd" --port 0 --port-file "$port_file" --content "$build/content" &
  rankd=$!
  trap 'kill "$rankd" 2>/dev/null; wait "$rankd" 2>/dev/null; rm -f "$port_file"' EXIT
  for _ in $(seq 100); do
    [ -s "$port_file" ] && break
    kill -0 "$rankd" 2>/dev/null || { echo "yarrowbit-rankd did not start" >&2; exit 1; }
    sleep 0.1
  done
  [ -s "$port_file" ] || { echo "yarrowbit-rankd did not report its port" >&2; exit 1; }
  local_server="http://127.0.0.1:$(cat "$port_file")"
  args+=(--ranking-server "$local_server")
  configured content || args+=(--content-server "$local_server")
fi

"$build/desktop/yarrowbit" "${args[@]}"
