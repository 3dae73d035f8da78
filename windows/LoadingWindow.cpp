/*
 * Keeps the latest load progress in lastProgress; InitMsg and ClearMsg register and unregister the
 * same listener as a pair.
 */
#include "windows/LoadingWindow.h"

void LoadingWindow::InitMsg() { Send::RegisterMsg<SendType::LoadingProgress, &LoadingWindow::OnLoadingProgress>(this); }

void LoadingWindow::ClearMsg() {
  Send::UnregisterMsg<SendType::LoadingProgress, &LoadingWindow::OnLoadingProgress>(this);
}

void LoadingWindow::OnLoadingProgress(const msg::LoadingProgress& data) { lastProgress = data.progress; }
