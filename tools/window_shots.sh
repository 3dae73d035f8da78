#!/usr/bin/env bash
# Takes the window screenshots of docs/screenshots/ with the game binary in a window: each
# input script under tools/shots/ opens one window the way a player does, with a few stored
# values set so that the window shows its states. The sign-in window, which nothing in the game
# opens, is taken by its test (tests/windows/SignWindowTest.cpp, LL_SHOT_DIR).
# Usage: bash tools/window_shots.sh [BINARY] [OUT_DIR] [WxH]   (needs a display: DISPLAY=:N)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/release/app/lassoland}"
out="${2:-$here/../docs/screenshots}"
screen="${3:-750x1334}"
mkdir -p "$out"
shot() {  # name frames dt script sets...
  local name=$1 frames=$2 dt=$3 script=$4
  shift 4
  local sets=()
  for s in "$@"; do sets+=(--set "$s"); done
  "$bin" --frames "$frames" --dt "$dt" --seed 3 --prefs :memory: --screen "$screen" --render-scale 1 --quiet \
    --input "$here/shots/$script" "${sets[@]}" --screenshot "$out/$name.png"
}
shot window_farm 400 0.0166667 farm.txt Grade=2 Gold=240 NowGold=35 Duration=4 Quantity=50
shot window_farm_grade1 400 0.0166667 farm.txt Grade=1 Gold=240
shot window_blackmarket 170 0.0166667 blackmarket.txt Fur=7 Gold=9000 BlackShopCar=2 ExtraSpeed=3 ExtraCapacity=10
shot window_exchanger 190 0.0166667 exchanger.txt Fur=7 Gold=50
shot window_shop 40 0.0166667 shop.txt Diamond=25 Gold=1200 ExtraGold=3 ShopPowerExtra=10
shot window_shop_balances 40 0.0166667 shop.txt Diamond=2147483647 Gold=2147483647 Fur=2147483647
shot window_setting 40 0.0166667 setting.txt OpenVirate=0
shot window_gift 740 0.25 gift.txt Gold=820
shot ad_video 760 0.25 ad.txt Gold=820
shot window_upgrade 40 0.0166667 upgrade.txt Gold=90 CatchPower=3
