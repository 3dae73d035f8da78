// PauseWindow: a pause screen that nothing opens. Every hook is the default (OnClose releases the mask and hides
// the window); what it shows is its template. Main thread only.
#pragma once
#include "windows/BaseWindow.h"

class PauseWindow : public BaseWindowWrapper<PauseWindow> {};
