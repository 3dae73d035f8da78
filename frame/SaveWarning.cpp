/*
 * Builds a hidden warning strip and shows it while the preference store reports failing writes.
 * Install finds or creates the root, and Build fills it with the strip and its label. Update then
 * compares the store's status with m_shown and m_reason and touches the objects only when the
 * failing state or the reason differs.
 */
#include "frame/SaveWarning.h"

#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

SaveWarning* SaveWarning::Install() {
  ll::Scene& scene = ll::Scene::Main();
  if (ll::GameObject* root = scene.FindRoot(kRootName))
    if (auto* w = root->GetComponent<SaveWarning>()) return w;
  ll::GameObject* root = scene.CreateObject(kRootName);
  auto* canvas = root->AddComponent<ll::Canvas>();
  canvas->layer = ll::UILayer::System;
  canvas->sortOrder = 2000;  // above every window and the ad overlay
  root->DontDestroyOnLoad();
  auto* w = root->AddComponent<SaveWarning>();
  w->Build();
  return w;
}

void SaveWarning::Build() {
  // A dark strip along the bottom edge, below the steering stick and clear of the counters,
  // with up to two lines of text in it.
  ll::GameObject* strip = ll::Scene::Main().CreateObject("strip", &GetGameObject());
  ll::RectTransform::AddTo(strip, {0.f, 0.f}, {1.f, 0.f}, {0.f, 84.f}, {0.f, 0.f}, {0.5f, 0.f});
  auto* bg = strip->AddComponent<ll::Image>();
  bg->color = glm::vec4(0.35f, 0.05f, 0.05f, 0.92f);
  ll::GameObject* label = ll::Scene::Main().CreateObject("txtWarning", strip);
  ll::RectTransform::AddTo(label, {0.f, 0.f}, {1.f, 1.f}, {-24.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f});
  auto* text = label->AddComponent<ll::Text>();
  text->fontSize = 26;
  text->color = glm::vec4(1.f, 0.93f, 0.85f, 1.f);
  text->alignment = ll::TextAnchor::MiddleCenter;
  // The reason comes from the store, so any markup in it is shown as plain characters.
  text->richText = false;
  text->bold = true;
  // Hidden to match m_shown, which starts false: Update returns early until the store fails, so it
  // would not hide the strip itself.
  strip->SetActive(false);
  m_strip = strip;
  m_text = text;
}

std::string SaveWarning::MessageFor(const std::string& reason, bool retrying) {
  // The plain cause, without the store's own code in brackets.
  std::string cause = reason.substr(0, reason.find(" ("));
  // A reason without " (" is kept whole, since find then gives npos; "the disk is full
  // (SQLITE_FULL)" is cut to "the disk is full".
  if (cause.empty()) cause = "the save file cannot be written";
  return "Progress cannot be saved: " + cause + (retrying ? ". Retrying." : ". Free some space and restart the game.");
}

void SaveWarning::Update() {
  if (!ll::Prefs::HasCurrent()) return;
  const ll::PrefsWriteStatus status = ll::Prefs::Current().WriteStatus();
  // While failing, a new reason passes this check and replaces the text; while not failing, the
  // reason is ignored.
  if (status.failing == m_shown && (!status.failing || status.reason == m_reason)) return;
  m_shown = status.failing;
  m_reason = status.reason;
  if (ll::Text* t = m_text.get()) t->SetText(m_shown ? MessageFor(m_reason, status.retrying) : std::string());
  if (ll::GameObject* s = m_strip.get()) s->SetActive(m_shown);
}
