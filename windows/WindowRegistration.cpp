#include "frame/Registration.h"
#include "platform/scene/Template.h"
#include "windows/BattleWindow.h"
#include "windows/GameOverWindow.h"
#include "windows/GoldUI.h"
#include "windows/LoadingWindow.h"
#include "windows/MainWindow.h"
#include "windows/PauseWindow.h"
#include "windows/UIRootTwoD.h"
#include "windows/UpgradeWindow.h"
#include "windows/WindowInfo.h"

// Component types of windows/ that templates may name.
void RegisterWindowComponents() {
  ll::ComponentRegistry::Add<WindowInfo>("WindowInfo");
  ll::ComponentRegistry::Add<UIRootTwoD>("UIRootTwoD");
  ll::ComponentRegistry::Add<LoadingWindow>("LoadingWindow");
  ll::ComponentRegistry::Add<BattleWindow>("BattleWindow");
  ll::ComponentRegistry::Add<GameOverWindow>("GameOverWindow");
  ll::ComponentRegistry::Add<PauseWindow>("PauseWindow");
  ll::ComponentRegistry::Add<MainWindow>("MainWindow");
  ll::ComponentRegistry::Add<UpgradeWindow>("UpgradeWindow");
  ll::ComponentRegistry::Add<GoldUI>("GoldUI");
}
