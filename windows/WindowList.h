// The declared windows (the rows in windows/WindowRegistration.cpp) and the name of a window
// class. A window's name is its class name, so code names a window by its type
// (WindowMgr::OpenWindow<ShopWindow>(), WindowNameOf<ShopWindow>()) and a misspelt window does
// not compile.
#pragma once
#include <span>
#include <string_view>

#include "frame/Singleton.h"

// The name of window class T ("ShopWindow"); T may be only declared.
template <typename T>
constexpr std::string_view WindowNameOf() {
  return ll::TypeShortName<T>();
}

// Every window of the game, in declaration order.
std::span<const std::string_view> DeclaredWindows();
