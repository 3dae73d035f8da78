#include <span>
#include <string>
#include <string_view>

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
#include "windows/WindowList.h"

// Every window of the game, one row each: the one place a window is declared. A window's name
// is its class name; its template is resources/UI/Win_<Name>.json (tools/gen_windows.py writes
// the popups' and reads these rows). The rows register the component types and give
// DeclaredWindows(); tests/windows/WindowListTest.cpp checks every row has its template and
// every window class and template has its row.
#define LL_WINDOWS(X)  \
  X(LoadingWindow)     \
  X(BattleWindow)      \
  X(GameOverWindow)    \
  X(PauseWindow)       \
  X(MainWindow)        \
  X(UpgradeWindow)     \
  X(FarmWindow)        \
  X(BlackmarketWindow) \
  X(ShopWindow)        \
  X(ExchangerWindow)   \
  X(GiftWindow)        \
  X(SettingWindow)     \
  X(SignWindow)

namespace {
template <typename T>
void Register() {
  ll::ComponentRegistry::Add<T>(std::string(ll::TypeShortName<T>()));
}
}  // namespace

std::span<const std::string_view> DeclaredWindows() {
#define LL_WINDOW_NAME(Name) ll::TypeShortName<Name>(),
  static constexpr std::string_view names[] = {LL_WINDOWS(LL_WINDOW_NAME)};
#undef LL_WINDOW_NAME
  return names;
}

// Component types of windows/ that templates may name.
void RegisterWindowComponents() {
  Register<WindowInfo>();
  Register<UIRootTwoD>();
  Register<GoldUI>();
  Register<CardGrid>();
  Register<PopupDimmer>();
#define LL_WINDOW_REGISTER(Name) Register<Name>();
  LL_WINDOWS(LL_WINDOW_REGISTER)
#undef LL_WINDOW_REGISTER
}
