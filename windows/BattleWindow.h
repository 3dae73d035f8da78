// BattleWindow: the screen of the Battle state. Every hook is the default (OnClose releases the mask and hides
// the window); what it shows is its template. Main thread only.
#pragma once
#include "windows/BaseWindow.h"

class BattleWindow : public BaseWindowWrapper<BattleWindow> {};
