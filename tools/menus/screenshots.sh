#!/usr/bin/env bash
# Draws every menu scene and panel into docs/screenshots/menus-<name>-<W>x<H>.png at 1280x720 and
# 2400x1080, each from a fresh profile. Panels are opened with the rehearsal key (see MenuRehearsal).
#   tools/menus/screenshots.sh [BINARY]      (BINARY defaults to build/src/app/tarvek-front)
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/src/app/tarvek-front}
out=docs/screenshots
mkdir -p "$out"
veteran=(--set PlayerName=Kestrel --set PlayerFlag=Turkey --set TutorialStep=7 --set LastLevel=12
         --set ActiveLevel=12 --set PlayerRank=3 --set Soldier_Type1=1 --set Soldier_Type2=1
         --set Soldier_Type3=1 --set Vehicle_Type1=1 --set Vehicle_Type2=1 --set Slot1=Soldier_Type1
         --set Slot2=Soldier_Type3)
newcomer=(--set PlayerName=Player --set PlayerFlag=Turkey)
shot() {  # name scene at args...
  local name=$1 scene=$2 at=$3
  shift 3
  for size in 1280x720 2400x1080; do
    local dir
    dir=$(mktemp -d)
    SDL_AUDIODRIVER=dummy "$bin" --scene "$scene" --screenshot "$out/menus-$name-$size.png" --size "$size" \
      --at "$at" --seed 5 --data-dir "$dir" "$@" >/dev/null
    rm -rf "$dir"
  done
}
press() { echo "--set" "DevRehearsal=press:$1"; }
p=Canvas/PanelProfile/Window
# shellcheck disable=SC2046
{
shot login-first-start LoginScene 0.5
shot login LoginScene 0.5 "${veteran[@]}"
shot login-profile LoginScene 0.5 "${veteran[@]}" $(press "Canvas/ButtonProfile")
shot login-edit-name LoginScene 0.5 "${veteran[@]}" $(press "Canvas/ButtonProfile;$p/ButtonPlayerName")
shot login-edit-country LoginScene 0.5 "${veteran[@]}" $(press "Canvas/ButtonProfile;$p/ButtonPlayerCountry")
shot login-settings LoginScene 0.5 "${veteran[@]}" $(press "Canvas/ButtonSettings")
shot login-about LoginScene 0.5 "${veteran[@]}" $(press "Canvas/ButtonAbout")
shot login-reset LoginScene 0.5 "${veteran[@]}" $(press "Canvas/ButtonSettings;Canvas/PanelSettings/Window/ButtonReset")
shot login-tutorial-name LoginScene 0.5 "${newcomer[@]}" --set TutorialStep=1
shot login-tutorial-troops LoginScene 0.5 "${newcomer[@]}" --set TutorialStep=3
shot login-tutorial-ready LoginScene 0.5 "${newcomer[@]}" --set TutorialStep=5 --set NewItem=1
shot troops TroopsScene 0.5 "${veteran[@]}" $(press "Canvas/Board/Panels/ImageChooseItem1/ButtonItem4")
shot troops-tutorial TroopsScene 0.5 "${newcomer[@]}" --set TutorialStep=3
shot troops-vehicles TroopsScene 0.5 "${veteran[@]}" $(press "Canvas/Board/ButtonPanelRight;Canvas/Board/Panels/ImageChooseItem2/ButtonItem3")
b=Canvas/Board/Selected/ButtonPrevious
shot troops-drones TroopsScene 0.5 "${veteran[@]}" $(press "$b;$b;$b;$b;$b")
shot slots SlotsScene 0.5 "${veteran[@]}"
shot slots-tutorial SlotsScene 0.5 "${newcomer[@]}" --set TutorialStep=4 --set Soldier_Type2=1
shot sandbox SandboxScene 0.5 "${veteran[@]}" --set VSMapNo=6 --set EnemyFlagNo=60 --set EnemySlot1=Soldier_Type3 \
  --set EnemySlot2=Tank_Type2 --set EnemySlot3=Helicopter_Type1 --set EnemySlot4=Cannon_Type4
shot battle-tutorial MainScene 1 "${newcomer[@]}" --set ActiveLevel=1 --set Slot1=Soldier_Type2
}
