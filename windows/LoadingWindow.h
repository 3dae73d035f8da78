// LoadingWindow: the screen of the Loading state. While open it listens to LoadingProgress
// (one float, the load progress) and shows nothing of it; what it shows is its template.
// Main thread only.
#pragma once
#include "frame/Send.h"
#include "windows/BaseWindow.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
 public:
  void InitMsg() override;
  void ClearMsg() override;
  // LoadingProgress listener: reads the progress (item 0, float).
  void OnLoadingProgress(const msg::LoadingProgress& data);

  float lastProgress{0.f};  // the last progress received
};
