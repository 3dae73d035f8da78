// BotView: what the bot player sees of the game, read the way a player reads the screen.
// The bot may read only the scene tree and the UI tree: object names, paths, positions and
// headings, active flags, the texts of labels, the shapes of solid colliders (what the player
// sees as fences, hedges, buildings and closed doors) and the screen rectangles of UI objects.
// It never reads or calls the game's managers, and it never writes to the scene; it acts only
// through the pointer (BotPlayer). Everything is found by the names and paths the game gives its
// objects: the vehicle "Player", the world "Level" with "SellShop", "door", "Areas", the site
// panels and the windows "Win_" + name under "UIRoot".
// Main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace ll::bot {

struct SeenAnimal {
  Ref<GameObject> go;
  glm::vec3 pos{0.f};
  std::string species;  // the name of its herd ("rabbit")
  int area{0};          // index of its area under "Level/Areas"
  bool roped{false};    // its ring or its catch display is shown
  int shownGold{-1};    // the value its catch display shows, when shown
};

struct SeenDoor {
  glm::vec3 pos{0.f};
  bool closed{true};    // still standing (shown and not sinking)
  bool sinking{false};  // shown but already lower than it stands
};

// One site with a panel that opens a window ("Exchange", "Farm", "BlackMarket").
struct SeenSite {
  std::string name;
  glm::vec3 trigger{0.f};  // centre of its drive-in area
  bool panelShown{false};
  std::string buttonPath;  // scene path of the panel's button ("" when it has none)
};

struct SeenHud {
  bool shown{false};
  int gold{0}, fur{0}, diamond{0};
  int grade{1};
  int exp{0}, expMax{100};
  int cargo{0}, cargoMax{10};
  bool cargoFull{false};
  bool upgradeHint{false};
  bool giftOffered{false};
  bool arrowShown{false};
  float arrowDegrees{0.f};  // the arrow's turn on screen, counter-clockwise from up
  bool stickSeen{false};
  glm::vec2 stick{0.f};  // the drag stick's base, screen pixels: under the finger once a drive took
};

struct View {
  bool vehicleSeen{false};
  glm::vec3 vehicle{0.f};
  glm::vec3 heading{0.f, 0.f, 1.f};
  bool zoneShown{false};  // the catch-range indicator under the vehicle
  int ropesOut{0};        // ropes in the air or on animals
  std::vector<SeenAnimal> animals;
  std::vector<SeenDoor> doors;
  bool sellSeen{false};
  glm::vec3 sell{0.f};  // centre of the sell site's drive-in area
  std::vector<SeenSite> sites;
  SeenHud hud;
  bool adShown{false};      // a full-screen ad is up (or just closed and still takes presses)
  std::string popup;        // name of the fully open popup window ("UpgradeWindow"), or ""
  bool popupMoving{false};  // a popup is opening or closing
};

// Reads the screen as it is after the last frame.
View Look();

// Helpers on the UI tree, used by the bot's window handling.
// The window object "Win_" + name under any layer of "UIRoot", or nullptr.
GameObject* FindWindow(std::string_view name);
// The label text of the object at `path` under `root` ("" when missing).
std::string TextAt(GameObject* root, std::string_view path);
// The first integer in a text ("Level 12" -> 12), or nullopt.
std::optional<int> FirstInt(std::string_view text);
// "a/b" -> (a, b).
bool ParsePair(std::string_view text, int& a, int& b);
// All numbers of a text in order, rich-text tags skipped ("10 to <color=#0BFD3F>12</color>").
std::vector<float> Numbers(std::string_view text);
// The centre in pixels of a clickable UI object (active, on a screen canvas, not collapsed).
bool ClickPoint(GameObject* go, glm::vec2& pixels);

}  // namespace ll::bot
