#!/usr/bin/env bash
# Screenshots of the layout on screens of every shape: the menu, the shop, the quit question with its
# ad, a level, the pause with its ad and a level's result, in a real window under Xvfb, into
# docs/screenshots/layout_<W>x<H>_<screen>.png.
#   tools/take_layout_screenshots.sh [BUILD_DIR] [WxH ...]   (default build/default, five shapes)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(450x800 480x1040 768x1024 1280x720 1080x1080)
game="$build/app/dunkavor"
out=docs/screenshots
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# Through the intro, so that the ads are set up as a player meets them; the daily reward is closed.
menu=("scene 0" "seconds 8" "click EveryDayOkBt" "seconds 1")
level=("${menu[@]}" "set iStageKind 1" "set iStageLevel 1" "set iPurposeScore 30" "set fLeftTime 40"
  "scene 4" "seconds 3")

shoot() { # SIZE NAME SCRIPT-LINES...
  local size="$1" name="$2"
  shift 2
  local file="$out/layout_${size}_${name}.png"
  printf '%s\n' "$@" "screenshot $file" quit > "$data/script.txt"
  if xvfb-run -a -s "-screen 0 2000x2000x24" "$game" --screen "$size" --data-dir "$data/$size-$name" \
    --script "$data/script.txt" > "$data/log.txt" 2>&1; then
    echo "saved $file"
  else
    echo "failed $file: $(grep -m1 "^error" "$data/log.txt" || echo 'the run failed')"
  fi
}

for size in "${sizes[@]}"; do
  shoot "$size" menu "${menu[@]}"
  shoot "$size" shop "${menu[@]}" "click ShopBt" "seconds 1"
  shoot "$size" quit "${menu[@]}" "key back" "seconds 1.5"
  shoot "$size" level "${level[@]}"
  shoot "$size" pause "${level[@]}" "click PauseButton" "seconds 1.5"
  shoot "$size" result "${level[@]}" "set fLeftTime 1" "seconds 6"
done
