/*
 * Fills the component registry with the window-side component classes, each under a string key
 * through which template data can name it. The single function just runs the list, so it has to
 * run before a template naming one of these types is instantiated.
 */
#include "frame/Registration.h"
#include "platform/scene/Template.h"
#include "windows/BattleWindow.h"
#include "windows/BlackmarketWindow.h"
#include "windows/CardGrid.h"
#include "windows/ExchangerWindow.h"
#include "windows/FarmWindow.h"
#include "windows/GameOverWindow.h"
#include "windows/GiftWindow.h"
#include "windows/GoldUI.h"
#include "windows/LoadingWindow.h"
#include "windows/MainWindow.h"
#include "windows/PauseWindow.h"
#include "windows/PopupDimmer.h"
#include "windows/SettingWindow.h"
#include "windows/ShopWindow.h"
#include "windows/SignWindow.h"
#include "windows/UIRootTwoD.h"
#include "windows/UpgradeWindow.h"
#include "windows/WindowInfo.h"

// Component types of windows/ that templates may name.
void RegisterWindowComponents() {
  // The key is plain text, independent of the C++ identifier: renaming a class here without
  // keeping its string would break templates that still use the old one.
  ll::ComponentRegistry::Add<WindowInfo>("WindowInfo");
  ll::ComponentRegistry::Add<UIRootTwoD>("UIRootTwoD");
  // For windows the class name counts twice, since WindowMgr::OpenWindow<T> also derives the
  // window's name from the type's short name.
  ll::ComponentRegistry::Add<LoadingWindow>("LoadingWindow");
  ll::ComponentRegistry::Add<BattleWindow>("BattleWindow");
  ll::ComponentRegistry::Add<GameOverWindow>("GameOverWindow");
  ll::ComponentRegistry::Add<PauseWindow>("PauseWindow");
  ll::ComponentRegistry::Add<MainWindow>("MainWindow");
  ll::ComponentRegistry::Add<UpgradeWindow>("UpgradeWindow");
  ll::ComponentRegistry::Add<GoldUI>("GoldUI");
  ll::ComponentRegistry::Add<FarmWindow>("FarmWindow");
  ll::ComponentRegistry::Add<BlackmarketWindow>("BlackmarketWindow");
  ll::ComponentRegistry::Add<ShopWindow>("ShopWindow");
  ll::ComponentRegistry::Add<ExchangerWindow>("ExchangerWindow");
  ll::ComponentRegistry::Add<GiftWindow>("GiftWindow");
  ll::ComponentRegistry::Add<SettingWindow>("SettingWindow");
  ll::ComponentRegistry::Add<SignWindow>("SignWindow");
  ll::ComponentRegistry::Add<CardGrid>("CardGrid");
  ll::ComponentRegistry::Add<PopupDimmer>("PopupDimmer");
}
