/*
 * Subscribes to LoadingProgress in InitMsg, unsubscribes in ClearMsg, and keeps the latest value;
 * an empty message leaves it unchanged.
 */
#include "windows/LoadingWindow.h"

void LoadingWindow::InitMsg() {
  Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack::Bind<&LoadingWindow::OnLoadingProgress>(this));
}

void LoadingWindow::ClearMsg() {
  Send::UnregisterMsg(SendType::LoadingProgress, BroadcastCallBack::Bind<&LoadingWindow::OnLoadingProgress>(this));
}

void LoadingWindow::OnLoadingProgress(MsgArgs objs) {
  if (objs.empty()) return;
  lastProgress = objs[0].As<float>();
}
