#!/usr/bin/env bash
# Screenshots of the desktop game for the docs: a level in play, the main menu in English, Korean,
# Japanese, Thai and Hindi, and a versus match's scoreboard, taken in a real window under Xvfb into
# docs/screenshots/.
#   tools/take_screenshots.sh [BUILD_DIR]      (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
game="$build/app/dunkavor"
out=docs/screenshots
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

run() { # NAME LANGUAGE SCRIPT-LINES...: true when the script ran to its end
  local name="$1" language="$2"
  shift 2
  printf '%s\n' "$@" "screenshot $out/$name.png" quit > "$data/script.txt"
  xvfb-run -a -s "-screen 0 1000x1400x24" "$game" --screen 720x1280 --language "$language" \
    --data-dir "$data/$name" --script "$data/script.txt" > "$data/log.txt" 2>&1
}

shoot() {
  if run "$@"; then
    echo "saved $out/$1.png"
  else
    echo "skipped $1: $(grep -m1 "^error" "$data/log.txt" || echo 'the run failed')"
  fi
}

shoot level_in_play 0 "set iStageKind 1" "set iStageLevel 1" \
  "set iPurposeScore 30" "set fLeftTime 40" "scene 4" "seconds 2.5" "flick 360 133 360 440 3" "seconds 0.6"
# The menu as a player reaches it, through the intro (straight to it where the intro is missing), and
# the same menu with its quit question up (the back key), which shows a translated text.
menu() { # NAME LANGUAGE EXTRA-LINES...
  local name="$1" language="$2"
  shift 2
  # A fresh game greets the player with the daily reward; it is closed first.
  if run "$name" "$language" "scene 0" "seconds 8" "click EveryDayOkBt" "seconds 1" "$@"; then
    echo "saved $out/$name.png"
  else
    shoot "$name" "$language" "set iLanguageCode $language" \
      "scene 3" "seconds 2" "click EveryDayOkBt" "seconds 1" "$@"
  fi
}
for pair in 0:en 1:ko 2:ja 11:th 14:hi; do
  menu "main_menu_${pair#*:}" "${pair%%:*}" "frames 1"
  menu "main_menu_${pair#*:}_quit" "${pair%%:*}" "key back" "seconds 0.5"
done
# A versus match from the menu's versus tab: nobody answers the search, the computer steps in, and
# the scoreboard shows both names, win rates, the opponent's flag and upgrade levels.
menu versus_scoreboard 0 "click MultiWindowSwapBt" "seconds 0.5" "click Multi_1_Stage" "seconds 14"
