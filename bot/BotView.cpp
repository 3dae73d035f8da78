/*
 * Look() builds a fresh View from the scene tree at each call: vehicle and ropes first, then
 * ReadWorld, ReadHud and ReadPopup fill their own parts. An object that is not there leaves its
 * fields at the View's defaults, so the seen and shown flags tell whether the values beside them
 * mean anything. The sell site and the other sites come from a cache kept between calls; doors,
 * animals and windows are searched anew.
 */
#include "bot/BotView.h"

#include <cctype>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiLayout.h"

namespace ll::bot {
namespace {
const char* const kHud = "Root/";

bool Shown(GameObject* g) { return g && g->ActiveInHierarchy(); }

// The trigger volume tagged `tag` in `site`'s subtree.
GameObject* TaggedTrigger(GameObject& site, std::string_view tag) {
  // A tag without a trigger collider on the same object does not count; the search then goes on
  // depth first through the children.
  if (site.CompareTag(tag)) {
    for (Collider* c : site.GetComponents<Collider>())
      if (c->IsTrigger()) return &site;
  }
  for (const auto& ch : site.Children())
    if (GameObject* g = TaggedTrigger(*ch, tag)) return g;
  return nullptr;
}

// The first trigger of a site with a tag of its own (the site's name as the game tags it).
GameObject* AnyTrigger(GameObject& site, std::string& tag) {
  if (site.Tag() != "Untagged") {
    for (Collider* c : site.GetComponents<Collider>()) {
      if (c->IsTrigger()) {
        tag = site.Tag();
        return &site;
      }
    }
  }
  for (const auto& ch : site.Children())
    if (GameObject* g = AnyTrigger(*ch, tag)) return g;
  return nullptr;
}

// Active flags are not tested: a site's panel may be hidden when the cache is filled, and
// ReadWorld reports at each look whether the button shows.
GameObject* FirstButton(GameObject& g) {
  if (g.GetComponent<Button>()) return &g;
  for (const auto& ch : g.Children())
    if (GameObject* b = FirstButton(*ch)) return b;
  return nullptr;
}

void ReadHud(View& v) {
  GameObject* w = FindWindow("MainWindow");
  if (!Shown(w)) return;  // no heads-up display on screen: nothing to read
  SeenHud& h = v.hud;
  h.shown = true;
  std::string r = kHud;
  h.gold = FirstInt(TextAt(w, r + "Gold/txtGold")).value_or(0);
  h.fur = FirstInt(TextAt(w, r + "fur/txtFur")).value_or(0);
  h.diamond = FirstInt(TextAt(w, r + "diamond/txtDiamond")).value_or(0);
  h.grade = FirstInt(TextAt(w, r + "level/txtLevel")).value_or(1);
  ParsePair(TextAt(w, r + "level/txtExp"), h.exp, h.expMax);
  ParsePair(TextAt(w, r + "cargo/imgCapacity/txtCapacity"), h.cargo, h.cargoMax);
  h.cargoFull = Shown(w->Find(r + "cargo/imgFull"));
  h.upgradeHint = Shown(w->Find(r + "btnUpgrade/Image"));
  h.giftOffered = Shown(w->Find(r + "Gift"));
  if (GameObject* stick = w->Find(r + "rocker"); Shown(stick) && ui::ScreenCenterOf(*stick, h.stick))
    h.stickSeen = true;
  if (GameObject* arrow = w->Find(r + "imgArrow"); Shown(arrow)) {
    h.arrowShown = true;
    float z = arrow->GetTransform().LocalEulerAngles().z;
    // Brings the angle to -180..180, so that a small turn either way stays near zero: 350 becomes
    // -10, while 90 stays 90.
    h.arrowDegrees = z > 180.f ? z - 360.f : z;
  }
}

void ReadPopup(View& v) {
  GameObject* ui = Scene::Main().FindRoot("UIRoot");
  if (!ui) return;  // no UI yet (start-up): nothing to read
  for (const auto& layer : ui->Children()) {
    for (const auto& w : layer->Children()) {
      const std::string& n = w->GetName();
      // rfind from position 0 can match only at the start, so this is a prefix test. The main and
      // loading windows do not count as popups.
      if (n.rfind("Win_", 0) != 0 || n == "Win_MainWindow" || n == "Win_LoadingWindow") continue;
      if (!w->ActiveInHierarchy()) continue;
      // The scale tells the state: 1 is fully open, 0.4 is moving, and 0.001 or less is neither.
      // With several open, the first in tree order gives the name.
      const float s = w->GetTransform().LocalScale().x;
      if (s >= 0.999f) {
        if (v.popup.empty()) v.popup = n.substr(4);
      } else if (s > 0.001f) {
        v.popupMoving = true;
      }
    }
  }
}

// The sites of a world stay where they are: found once per world, then only read.
struct SiteCache {
  Ref<GameObject> level;
  Ref<GameObject> sell;
  struct Site {
    std::string name;
    Ref<GameObject> trigger;
    Ref<GameObject> button;
    std::string buttonPath;
  };
  std::vector<Site> sites;
};

SiteCache& Sites(GameObject& level) {
  static SiteCache cache;
  // The cache is tied to the level object: the same one returns at once without a search, another
  // one makes it rebuild.
  if (cache.level.get() == &level) return cache;
  // Empties the site list first; otherwise the old world's sites would stay in front of the new
  // ones.
  cache = SiteCache{};
  cache.level = &level;
  if (GameObject* sell = level.Find("SellShop")) {
    GameObject* t = TaggedTrigger(*sell, "Sell");
    cache.sell = t ? t : sell;
  }
  for (const auto& site : level.Children()) {
    // These children are read elsewhere. Of the rest, a child is a site only if it holds a tagged
    // trigger, and that tag becomes its name.
    if (site->GetName() == "SellShop" || site->GetName() == "Areas" || site->GetName() == "door") continue;
    std::string tag;
    GameObject* trig = AnyTrigger(*site, tag);
    if (!trig || tag == "Sell") continue;
    SiteCache::Site s;
    s.name = tag;
    s.trigger = trig;
    if (GameObject* b = FirstButton(*site)) {
      s.button = b;
      s.buttonPath = b->Path();
    }
    cache.sites.push_back(std::move(s));
  }
  return cache;
}

void ReadWorld(View& v) {
  GameObject* level = Scene::Main().FindRoot("Level");
  if (!level) return;  // no world yet: nothing to read
  SiteCache& cache = Sites(*level);
  if (GameObject* sell = cache.sell.get()) {
    v.sellSeen = true;
    v.sell = sell->GetTransform().Position();
  }
  if (GameObject* doors = level->Find("door")) {
    for (const auto& d : doors->Children()) {
      SeenDoor sd;
      sd.pos = d->GetTransform().Position();
      const bool shown = d->ActiveInHierarchy();
      // A standing door may sit a little below zero: at y -0.01 it still counts as closed, at
      // -0.05 as sinking. A hidden door is neither, but it stays in the list.
      sd.sinking = shown && sd.pos.y < -0.02f;
      sd.closed = shown && !sd.sinking;
      v.doors.push_back(sd);
    }
  }
  for (const SiteCache::Site& c : cache.sites) {
    GameObject* trig = c.trigger.get();
    if (!trig) continue;
    SeenSite s;
    s.name = c.name;
    s.trigger = trig->GetTransform().Position();
    if (GameObject* b = c.button.get()) {
      s.buttonPath = c.buttonPath;
      s.panelShown = b->ActiveInHierarchy();
    }
    v.sites.push_back(std::move(s));
  }
  // The tree goes area, herd, animal. The index goes up for an area without animals too, so it
  // matches the area's position under "Areas".
  if (GameObject* areas = level->Find("Areas")) {
    int areaIndex = 0;
    for (const auto& area : areas->Children()) {
      for (const auto& herd : area->Children()) {
        for (const auto& a : herd->Children()) {
          if (!a->ActiveInHierarchy()) continue;
          SeenAnimal s;
          s.go = a.get();
          s.pos = a->GetTransform().Position();
          s.species = herd->GetName();
          s.area = areaIndex;
          GameObject* ring = a->Find("Ring");
          GameObject* slider = a->Find("hunting_Slider");
          s.roped = Shown(ring) || Shown(slider);
          if (Shown(slider)) s.shownGold = FirstInt(TextAt(slider, "Canvas/txtGold")).value_or(-1);
          v.animals.push_back(std::move(s));
        }
      }
      ++areaIndex;
    }
  }
}
}  // namespace

GameObject* FindWindow(std::string_view name) {
  GameObject* ui = Scene::Main().FindRoot("UIRoot");
  if (!ui) return nullptr;  // no UI yet (start-up)
  const std::string want = "Win_" + std::string(name);
  for (const auto& layer : ui->Children()) {
    for (const auto& w : layer->Children())
      if (w->GetName() == want) return w.get();
  }
  return nullptr;
}

std::string TextAt(GameObject* root, std::string_view path) {
  if (!root) return {};  // nothing there: an empty text
  GameObject* g = path.empty() ? root : root->Find(path);
  if (!g) return {};  // nothing there: an empty text
  if (Text* t = g->GetComponent<Text>()) return t->GetText();
  return {};
}

// A minus counts as a sign whenever a digit follows it, so "5-3" gives 5 and -3. A tag that is
// never closed ends the scan.
std::vector<float> Numbers(std::string_view text) {
  std::vector<float> out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {  // a rich-text tag: its colour digits are no number
      size_t close = text.find('>', i);
      if (close == std::string_view::npos) break;
      i = close + 1;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(text[i])) ||
        (text[i] == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
      // Steps past the first character here, since it may be the minus, which the loop below does
      // not accept.
      size_t s = i++;
      while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
      if (auto f = ParseFloat(text.substr(s, i - s))) out.push_back(*f);
      continue;
    }
    ++i;
  }
  return out;
}

std::optional<int> FirstInt(std::string_view text) {
  std::vector<float> n = Numbers(text);
  if (n.empty()) return std::nullopt;
  return static_cast<int>(n[0]);
}

// Both sides must hold a number before either output is written: "30/100" gives 30 and 100, while
// "30/" gives false and leaves both as they were, so ReadHud keeps its defaults.
bool ParsePair(std::string_view text, int& a, int& b) {
  size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  auto x = FirstInt(text.substr(0, slash)), y = FirstInt(text.substr(slash + 1));
  if (!x || !y) return false;
  a = *x;
  b = *y;
  return true;
}

bool ClickPoint(GameObject* go, glm::vec2& pixels) { return go && ui::ScreenCenterOf(*go, pixels); }

View Look() {
  View v;
  if (GameObject* p = Scene::Main().FindRoot("Player")) {
    v.vehicleSeen = true;
    v.vehicle = p->GetTransform().Position();
    glm::vec3 f = p->GetTransform().Forward();
    f.y = 0.f;
    // With the forward vector almost straight up or down, next to nothing is left after
    // flattening; a zero vector cannot be normalized, so the default heading stays.
    if (glm::length(f) > 1e-4f) v.heading = glm::normalize(f);
    v.zoneShown = Shown(p->Find("CatchRange/Zone"));
  }
  for (const auto& r : Scene::Main().Roots())
    if (r->GetName() == "Rope" && r->ActiveInHierarchy()) ++v.ropesOut;
  ReadWorld(v);
  ReadHud(v);
  ReadPopup(v);
  // Existence alone counts here, with no test for being active.
  v.adShown = Scene::Main().Find("HouseAds/FullScreen") != nullptr;
  return v;
}

}  // namespace ll::bot
