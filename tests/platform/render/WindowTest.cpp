#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestDisplay.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/rope/Rope.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRegistration.h"
#include "platform/visual/Camera.h"
#include "platform/visual/VisualRegistration.h"

using namespace ll;

// The display and GL libraries keep a few allocations to the end of the process (message-bus
// and shader-compiler state); with the leak checker of sanitizer builds they are not ours to
// report. Weak: plain builds have no leak checker.
extern "C" void __lsan_disable() __attribute__((weak));
// An unresolved weak function has a null address, so both calls must stay behind a test of the
// name.
extern "C" void __lsan_enable() __attribute__((weak));

namespace {
// Objects are spaced so that a test can sample them one by one; moving or resizing one here means
// revising the sample points and the counts in the test that checks them.
const char* kWorld = R"({"name":"World","children":[
  {"name":"Main Camera","tag":"MainCamera","position":[0,12,-14],"rotation":[25,0,0],
   "components":[{"type":"Camera","fieldOfView":60,"clearColor":[0.5,0.75,0.95]}]},
  {"name":"Sun","components":[{"type":"DirectionalLight","direction":[-0.3,-1,0.4]}]},
  {"name":"Ground","components":[{"type":"MeshRenderer","shape":"plane","size":[60,1,60],"color":[0.3,0.75,0.3]}]},
  {"name":"RedBox","position":[-4,1,0],"components":[{"type":"MeshRenderer","shape":"box","size":[2,2,2],"color":[0.9,0.1,0.1]}]},
  {"name":"BlueBall","position":[4,1.2,0],"components":[{"type":"MeshRenderer","shape":"sphere","size":[2.4,2.4,2.4],"color":[0.1,0.2,0.95]}]},
  {"name":"Plain","position":[-1.5,0.5,10],"components":[{"type":"MeshRenderer","shape":"box","color":[0.6,0.3,0.8]}]},
  {"name":"Mirrored","position":[1.5,0.5,10],"scale":[-1,1,1],"components":[{"type":"MeshRenderer","shape":"box","color":[0.6,0.3,0.8]}]},
  {"name":"Rope","components":[{"type":"LineRenderer","points":[[-2,4,2],[2,4,2]],"width":0.5,"color":[1,0.9,0.1]}]},
  {"name":"Lasso","position":[-2,0.8,-1],"components":[{"type":"Rope","segments":8,"restLength":2,"thickness":0.4,"color":[0.9,0.3,0.9]}]},
  {"name":"Sign","position":[0,2,7],"components":[{"type":"Canvas","worldSpace":true,"size":[200,100],"worldScale":0.01}],
   "children":[{"name":"face","components":[{"type":"RectTransform","anchor":"stretch","sizeDelta":[0,0]},{"type":"Image","color":[0,1,1]}]}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Arrow","components":[{"type":"RectTransform","anchor":"top","anchoredPosition":[0,-300],"sizeDelta":[192,192]},
                                  {"type":"Image","sprite":"Icons/arrow"}]},
    {"name":"Badge","components":[{"type":"RectTransform","anchor":"top-left","anchoredPosition":[120,-120],"sizeDelta":[160,160]},
                                  {"type":"Image","color":[1,0,1]}]},
    {"name":"Half","components":[{"type":"RectTransform","anchor":"top-right","anchoredPosition":[-150,-120],"sizeDelta":[200,100]},
                                 {"type":"Image","color":[1,0.5,0],"fillMethod":"Horizontal","fillAmount":0.5}]},
    {"name":"Label","components":[{"type":"RectTransform","anchor":"bottom","anchoredPosition":[0,200],"sizeDelta":[700,140]},
                                  {"type":"Text","text":"LASSO","fontSize":110,"color":[1,1,1],"bold":true},
                                  {"type":"Outline","effectColor":[0,0,0,1],"effectDistance":[4,-4]}]}]}]})";

// Ints rather than bytes, so that failure messages print numbers instead of characters.
struct Rgb {
  int r, g, b;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!test::EnsureDisplay(why)) GTEST_SKIP() << "no display: " << why;
    if (__lsan_disable) __lsan_disable();
    lsanOff = true;
    ResetEverything();
    res::SetRoot(LL_TEST_RESOURCES);
    RegisterVisualComponents();
    RegisterUiComponents();
    RegisterRopeComponents();
    WindowOptions o;
    o.width = 375;
    o.height = 667;
    o.vsync = false;
    o.renderScale = 1.f;  // the whole picture, the same every run
    o.title = "render test";
    window = Window::Create(o);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 window on this display";
    Input::Main().SetScreenSize(window->DrawableSize());
  }
  void TearDown() override {
    window.reset();
    ResetEverything();
    if (lsanOff && __lsan_enable) __lsan_enable();
  }
  Rgb At(glm::vec2 bottomUp) const {
    const int x = std::clamp(static_cast<int>(bottomUp.x), 0, size.x - 1);
    const int y = std::clamp(size.y - 1 - static_cast<int>(bottomUp.y), 0, size.y - 1);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  std::unique_ptr<Window> window;
  bool lsanOff{false};
  std::vector<uint8_t> pixels;
  glm::ivec2 size{0};
};
}  // namespace

TEST_F(WindowTest, SceneAndUiLandWhereTheyBelong) {
  auto t = ParseTemplate("world", kWorld);
  ASSERT_TRUE(t);
  GameObject* world = Instantiate(*t);
  ASSERT_TRUE(world);
  Rope* lasso = world->Find("Lasso")->GetComponent<Rope>();
  ASSERT_TRUE(lasso);
  lasso->SetTargetPoint(1, {2, 0.8f, -1});
  RunFrame(1.f / 60.f);  // the rope lays itself out in its first frame
  window->Render(Scene::Main());
  ASSERT_TRUE(window->ReadPixels(pixels, size));
  ASSERT_EQ(size, window->DrawableSize());
  const glm::vec2 screen(size);
  const float ppu = screen.x / 750.f;  // UI pixels per layout unit
  Camera* cam = Camera::Main();
  ASSERT_TRUE(cam);

  auto proj = [&](glm::vec3 w) { return glm::vec2(cam->WorldToScreenPoint(w, screen)); };
  Rgb red = At(proj({-4, 1.2f, -0.5f}));
  EXPECT_GT(red.r, 120);
  EXPECT_GT(red.r, red.g * 2);
  EXPECT_GT(red.r, red.b * 2);
  Rgb blue = At(proj({4, 1.2f, -0.8f}));
  EXPECT_GT(blue.b, 120);
  EXPECT_GT(blue.b, blue.r * 2);
  Rgb ground = At(proj({0, 0, 8}));
  EXPECT_GT(ground.g, ground.r);
  EXPECT_GT(ground.g, ground.b);
  Rgb rope = At(proj({0, 4, 2}));
  EXPECT_GT(rope.r, 150);
  EXPECT_GT(rope.g, 130);
  EXPECT_LT(rope.b, 90);
  Rgb sign = At(proj({0.3f, 2.f, 7}));  // the world-space canvas, in the 3D view
  EXPECT_LT(sign.r, 40);
  EXPECT_GT(sign.g, 200);
  EXPECT_GT(sign.b, 200);
  // A mirrored object (negative scale) shows its outside like its plain twin, not its inside.
  Rgb plain = At(proj({-1.5f, 1.f, 10.f})), mirrored = At(proj({1.5f, 1.f, 10.f}));
  EXPECT_NEAR(plain.r, mirrored.r, 4);
  EXPECT_NEAR(plain.b, mirrored.b, 4);
  EXPECT_GT(plain.b, 150);
  Rgb ropeColour = At(proj({0, 0.8f, -1}));  // the simulated rope, pinned from its object to a point
  EXPECT_GT(ropeColour.r, 150);
  EXPECT_LT(ropeColour.g, 120);
  EXPECT_GT(ropeColour.b, 150);
  Rgb sky = At({screen.x * 0.5f, screen.y - 3.f});
  EXPECT_GT(sky.b, 180);
  EXPECT_GT(sky.b, sky.r);

  // UI: the top-left badge, and the half-filled bar (its left half only).
  const float layoutH = 750.f * screen.y / screen.x;
  Rgb badge = At(glm::vec2(120, layoutH - 120) * ppu);
  EXPECT_GT(badge.r, 230);
  EXPECT_LT(badge.g, 30);
  EXPECT_GT(badge.b, 230);
  Rgb filled = At(glm::vec2(750 - 150 - 50, layoutH - 120) * ppu);
  EXPECT_GT(filled.r, 230);
  EXPECT_NEAR(filled.g, 128, 20);
  EXPECT_LT(filled.b, 30);
  Rgb unfilled = At(glm::vec2(750 - 150 + 50, layoutH - 120) * ppu);
  EXPECT_FALSE(unfilled.r > 230 && unfilled.b < 30) << "the right half of the bar must stay empty";

  // The sprite, upright: the arrow's wide head in its upper part, only the stem below.
  const glm::vec2 arrowMin(375 - 96, layoutH - 300 - 96);
  Rgb head = At((arrowMin + glm::vec2(0.3f, 0.6f) * 192.f) * ppu);
  EXPECT_GT(head.g, 200);
  EXPECT_LT(head.b, 80);
  Rgb beside = At((arrowMin + glm::vec2(0.3f, 0.25f) * 192.f) * ppu);
  EXPECT_GT(beside.b, 180) << "transparent sprite pixels show the sky";

  // The label: white glyphs with a black outline inside its rectangle (bottom centre).
  int white = 0, black = 0;
  for (float y = 200 - 70; y < 200 + 70; y += 1.f / ppu)
    for (float x = 375 - 350; x < 375 + 350; x += 1.f / ppu) {
      Rgb c = At(glm::vec2(x, y) * ppu);
      if (c.r > 235 && c.g > 235 && c.b > 235) ++white;
      if (c.r < 25 && c.g < 25 && c.b < 25) ++black;
    }
  EXPECT_GT(white, 400);
  EXPECT_GT(black, 100);

  if (const char* shot = std::getenv("LL_RENDER_TEST_SHOT")) window->Screenshot(shot);
  const FrameTimings& ft = window->LastTimings();
  EXPECT_EQ(ft.meshes, 5);
  EXPECT_GT(ft.totalMs, 0.0);
  EXPECT_EQ(ft.uiItems, 5);
  EXPECT_EQ(ft.uiDrawCalls, 2) << "one a pass (the world-space canvas, the screen): sprite and glyphs share the atlas";
}

namespace {
// Edge and Roof have no position because the test places them relative to the camera's view. The
// ground and Edge cast no shadow, which leaves the roof as the one possible source of the shadow
// sampled later.
const char* kCullWorld = R"({"name":"World","children":[
  {"name":"Main Camera","tag":"MainCamera","position":[0,20,-10],"rotation":[60,0,0],
   "components":[{"type":"Camera","fieldOfView":60,"clearColor":[0.5,0.75,0.95]}]},
  {"name":"Sun","components":[{"type":"DirectionalLight","direction":[2,-1,0]}]},
  {"name":"Ground","components":[{"type":"MeshRenderer","shape":"plane","size":[60,1,60],"color":[0.8,0.8,0.8],
                                  "castShadow":false}]},
  {"name":"Edge","components":[{"type":"MeshRenderer","shape":"box","size":[2,2,2],"color":[0.9,0.1,0.1],
                                "castShadow":false}]},
  {"name":"Behind","position":[0,1,-60],"components":[{"type":"MeshRenderer","shape":"box","color":[0.1,0.1,0.9]}]},
  {"name":"Roof","components":[{"type":"MeshRenderer","shape":"box","size":[3,0.5,3],"color":[0.9,0.9,0.1]}]}]})";
}  // namespace

// Meshes outside the view are not drawn; one across the edge is; one outside the view still
// casts its shadow into it.
TEST_F(WindowTest, CullingKeepsWhatShowsAndShadowsFromOutsideTheView) {
  auto t = ParseTemplate("world", kCullWorld);
  ASSERT_TRUE(t);
  GameObject* world = Instantiate(*t);
  ASSERT_TRUE(world);
  Camera* cam = Camera::Main();
  ASSERT_TRUE(cam);
  const glm::vec2 screen(window->DrawableSize());
  // The ground under a screen point (fractions of the screen).
  const glm::mat4 toWorld = glm::inverse(cam->ProjectionMatrix(screen.x / screen.y) * cam->ViewMatrix());
  auto groundAt = [&](float fx, float fy) {
    const glm::vec4 a = toWorld * glm::vec4(fx * 2.f - 1.f, fy * 2.f - 1.f, -1.f, 1.f);
    const glm::vec4 b = toWorld * glm::vec4(fx * 2.f - 1.f, fy * 2.f - 1.f, 1.f, 1.f);
    const glm::vec3 p0 = glm::vec3(a) / a.w, p1 = glm::vec3(b) / b.w;
    return p0 + (p1 - p0) * (p0.y / (p0.y - p1.y));
  };
  // Half of the red box left of the picture's left edge, up the screen.
  const glm::vec3 edge = groundAt(0.f, 0.7f);
  world->Find("Edge")->GetTransform().SetPosition(edge + glm::vec3(0, 1, 0));
  // The roof: 8 m up and 10 m left of the view's left edge, low on the screen; the sun
  // travels 2 m to the right for each metre down, so its shadow lands 6 m inside the view.
  const glm::vec3 low = groundAt(0.f, 0.3f);
  world->Find("Roof")->GetTransform().SetPosition(low + glm::vec3(-10, 8, 0));
  for (float dx : {-1.5f, 1.5f})
    for (float dz : {-1.5f, 1.5f})
      EXPECT_LT(cam->WorldToScreenPoint(low + glm::vec3(-10 + dx, 8, dz), screen).x, 0.f) << "the roof is off-screen";

  window->Render(Scene::Main());
  const FrameTimings& ft = window->LastTimings();
  EXPECT_EQ(ft.meshes, 2) << "the ground and the box across the edge";
  EXPECT_EQ(ft.casters, 1) << "the roof casts; the box behind the camera is too far off";
  EXPECT_EQ(ft.culled, 1) << "the box behind the camera";

  ASSERT_TRUE(window->ReadPixels(pixels, size));
  auto proj = [&](glm::vec3 w) { return glm::vec2(cam->WorldToScreenPoint(w, screen)); };
  Rgb red = At(proj(edge + glm::vec3(0.6f, 1.9f, 0.f)));  // the inner half, on the left rim of the picture
  EXPECT_GT(red.r, 120);
  EXPECT_GT(red.r, red.g * 2);
  const Rgb shadowed = At(proj(low + glm::vec3(6.f, 0, 0)));
  const Rgb lit = At(proj(low + glm::vec3(6.f, 0, 4.f)));
  EXPECT_LT(shadowed.g, lit.g * 0.93f) << "the roof's shadow: " << shadowed.g << " against " << lit.g;
  EXPECT_GT(lit.g, 100);
}

TEST_F(WindowTest, ScreenshotWritesAPngAndAnEmptySceneOnlyClears) {
  window->Render(Scene::Main());  // no camera: the default clear colour, no error
  // The process id keeps test runs going on at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("ll_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(window->Screenshot(path.string()));
  std::ifstream in(path, std::ios::binary);
  // Zeroed, so a short read fails the comparison. A PNG file begins with one non-text byte
  // followed by the letters PNG, hence the offset of 1.
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove(path);
  ASSERT_TRUE(window->ReadPixels(pixels, size));
  Rgb c = At({10, 10});
  EXPECT_GT(c.b, c.r);  // sky-coloured clear

  // Has to exist before the failing call in order to catch its message.
  LogCapture cap;
  EXPECT_FALSE(window->Screenshot("/nonexistent-dir/shot.png"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "cannot write the screenshot /nonexistent-dir/shot.png"));
  // Events can be polled at any time; nothing is pending on a fresh hidden display.
  std::vector<WindowEvent> events;
  window->PollEvents(events);
  // Only Quit is ruled out, since a display may send resize or similar events by itself.
  for (const WindowEvent& e : events) EXPECT_NE(e.type, WindowEventType::Quit);
}

namespace {
// Coordinates are window points from the top left. SDL_Event is a union, so motion and button
// events must fill different members. SDL copies the event into its queue, which lets a local be
// pushed.
void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  SDL_PushEvent(&e);
}
// Finger coordinates are fractions of the window, from 0 to 1, with y counted from the top.
void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}
}  // namespace

TEST_F(WindowTest, AFullScreenCanvasHidesTheSceneAndTheCanvasesBelowItWhichAreNotDrawn) {
  auto t = ParseTemplate("world", kWorld);
  ASSERT_TRUE(t);
  ASSERT_TRUE(Instantiate(*t));
  auto cover =
      ParseTemplate("cover", R"({"name":"Cover","components":[{"type":"Canvas","layer":"System","coversScreen":true}],
    "children":[{"name":"backdrop","components":[{"type":"RectTransform","anchor":"stretch","sizeDelta":[0,0]},
                                                 {"type":"Image","color":[0.1,0.1,0.1]}]},
                {"name":"tile","components":[{"type":"RectTransform","anchor":"center","sizeDelta":[200,200]},
                                             {"type":"Image","color":[1,1,0]}]}]})");
  ASSERT_TRUE(cover);
  GameObject* c = Instantiate(*cover);
  ASSERT_TRUE(c);
  RunFrame(1.f / 60.f);
  window->Render(Scene::Main());
  // The same world draws five meshes without the cover.
  EXPECT_EQ(window->LastTimings().meshes, 0) << "nothing of the 3D scene is drawn under the cover";
  ASSERT_TRUE(window->ReadPixels(pixels, size));
  const glm::vec2 mid(size / 2);
  // The tile is 200 units wide around the centre, so (5, 5) shows only the backdrop: 0.1 * 255 is
  // about 26 per channel, well under the 40 allowed.
  const Rgb tile = At(mid), back = At({5.f, 5.f});
  EXPECT_GT(tile.r, 200);
  EXPECT_GT(tile.g, 200);
  EXPECT_LT(tile.b, 60);
  EXPECT_LT(back.r + back.g + back.b, 3 * 40);
  // The cover switched off (or its object hidden): the world is drawn again.
  c->SetActive(false);
  // No frame runs between the switch and this call, so Render must look at the active state
  // itself.
  window->Render(Scene::Main());
  EXPECT_GT(window->LastTimings().meshes, 0);
  c->SetActive(true);
  // The canvas is active again and still painted, so this shows that the flag, not the mere
  // presence of a canvas, suppresses the scene.
  c->GetComponent<Canvas>()->coversScreen = false;
  window->Render(Scene::Main());
  EXPECT_GT(window->LastTimings().meshes, 0);
}

TEST_F(WindowTest, PointerEventsArePixelsFromTheBottomAndOnePointerAtATime) {
  std::vector<WindowEvent> ev;
  window->PollEvents(ev);  // drop whatever the display sent on opening
  const glm::ivec2 d = window->DrawableSize();
  // 1 on an ordinary display, 2 where a point is two pixels wide; SDL reports the mouse in points.
  const glm::vec2 perPoint = glm::vec2(d) / glm::vec2(window->WindowSize());
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  PushMouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT);  // not the pointer
  PushMouse(SDL_MOUSEMOTION, 30, 40);
  PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);  // the mouse holds the pointer
  // Frees the pointer. Finger 7 was turned away while the mouse held it, so only its next press
  // starts a new drag.
  PushMouse(SDL_MOUSEBUTTONUP, 30, 40);
  PushMouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a touch as mouse: ignored
  PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);  // a second finger: ignored
  PushFinger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
  PushFinger(SDL_FINGERMOTION, 7, 0.75f, 0.25f);
  PushFinger(SDL_FINGERUP, 7, 0.75f, 0.25f);
  window->PollEvents(ev);
  using T = WindowEventType;
  std::vector<T> types;
  for (const WindowEvent& e : ev)
    if (e.type != T::Resized && e.type != T::Restored && e.type != T::Minimized) types.push_back(e.type);
  // Two complete drags, first the mouse and then finger 7. Window events are filtered out above
  // because the display may mix them in.
  ASSERT_EQ(types, (std::vector<T>{T::PointerDown, T::PointerMove, T::PointerUp, T::PointerDown, T::PointerMove,
                                   T::PointerUp}));
  std::vector<glm::vec2> pos;
  for (const WindowEvent& e : ev)
    if (e.type == T::PointerDown || e.type == T::PointerMove || e.type == T::PointerUp) pos.push_back(e.position);
  // In a 375 x 667 window at one pixel per point, (10, 20) becomes (10, 647).
  EXPECT_EQ(pos[0], glm::vec2(10 * perPoint.x, static_cast<float>(d.y) - 20 * perPoint.y));
  EXPECT_EQ(pos[1], glm::vec2(30 * perPoint.x, static_cast<float>(d.y) - 40 * perPoint.y));
  // A quarter down from the top is three quarters up from the bottom: (187.5, 500.25) for 375 x
  // 667. Index 2, the mouse release, is not compared.
  EXPECT_EQ(pos[3], glm::vec2(0.5f * static_cast<float>(d.x), 0.75f * static_cast<float>(d.y)));
  EXPECT_EQ(pos[4], glm::vec2(0.75f * static_cast<float>(d.x), 0.75f * static_cast<float>(d.y)));

  // Losing the focus while held lets go where the pointer was; closing is a Quit.
  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The vector is not cleared first, so the expected list holds only if PollEvents replaces its
  // contents.
  window->PollEvents(ev);
  types.clear();
  for (const WindowEvent& e : ev)
    if (e.type == T::PointerDown || e.type == T::PointerUp || e.type == T::Quit) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<T>{T::PointerDown, T::PointerUp, T::Quit}));
  std::vector<glm::vec2> held;
  for (const WindowEvent& e : ev)
    if (e.type == T::PointerDown || e.type == T::PointerUp) held.push_back(e.position);
  ASSERT_EQ(held.size(), 2u);
  // The focus event carries no position, so the release has to reuse the last one known from the
  // press.
  EXPECT_EQ(held[1], held[0]);
}

namespace {
// A low camera over a wide ground, so that the shadow map's texels (fitted out to 90 m) span
// several pixels near the camera, and a slab whose shadow's edge crosses the view there.
const char* kShadowWorld = R"({"name":"World","children":[
  {"name":"Main Camera","tag":"MainCamera","position":[0,3,-10],"rotation":[14,0,0],
   "components":[{"type":"Camera","fieldOfView":60,"clearColor":[0.5,0.75,0.95]}]},
  {"name":"Sun","components":[{"type":"DirectionalLight","direction":[0.5,-1,0.2],"shadowStrength":0.6}]},
  {"name":"Ground","components":[{"type":"MeshRenderer","shape":"plane","size":[60,1,60],"color":[0.8,0.8,0.8],
                                  "castShadow":false}]},
  {"name":"Slab","position":[-3,2,0],"components":[{"type":"MeshRenderer","shape":"box","size":[3,0.2,3],"color":[0.9,0.1,0.1]}]}]})";
}  // namespace

// Each shadow lookup against the same frame: without shadows the ground under the slab is as
// light as beside it; hard and soft shadows darken it alike, and the soft edge runs over more
// pixels than the hard one.
TEST_F(WindowTest, ShadowFiltersDarkenAlikeAndTheSoftEdgeIsWider) {
  auto t = ParseTemplate("world", kShadowWorld);
  ASSERT_TRUE(t);
  ASSERT_TRUE(Instantiate(*t));
  Camera* cam = Camera::Main();
  ASSERT_TRUE(cam);
  const glm::vec2 screen(window->DrawableSize());
  auto proj = [&](glm::vec3 w) { return glm::vec2(cam->WorldToScreenPoint(w, screen)); };
  // The slab's shadow falls 1 m along +x of the slab (the sun goes 0.5 m sideways a metre
  // down): x from -3.5 to -0.5 at z = 0. A screen row through it from lit ground to lit ground.
  const glm::vec2 from = proj({-6.f, 0.f, 0.f}), to = proj({2.5f, 0.f, 0.f}), mid = proj({-2.f, 0.f, 0.f});
  ASSERT_GT(to.x - from.x, 100.f) << "the row spans enough pixels";
  struct Row {
    int lit{0}, shadow{0}, edge{0};
  };
  auto measure = [&](ShadowFilter f) {
    window->SetShadowFilter(f);
    window->Render(Scene::Main());
    EXPECT_TRUE(window->ReadPixels(pixels, size));
    Row r;
    r.lit = At(to).g;
    r.shadow = At(mid).g;
    const int lo = r.shadow + (r.lit - r.shadow) / 8, hi = r.lit - (r.lit - r.shadow) / 8;
    for (int x = static_cast<int>(from.x); x <= static_cast<int>(to.x); ++x) {
      const int g = At({static_cast<float>(x), mid.y}).g;
      r.edge += g > lo && g < hi ? 1 : 0;
    }
    return r;
  };
  const Row off = measure(ShadowFilter::Off), hard = measure(ShadowFilter::Hard), soft = measure(ShadowFilter::Soft);
  window->SetShadowFilter(ShadowFilter::Soft);
  EXPECT_NEAR(off.shadow, off.lit, 3) << "no shadow without shadows";
  for (const Row& r : {hard, soft}) {
    EXPECT_LT(r.shadow, r.lit * 0.8) << "the slab's shadow";
    EXPECT_NEAR(r.lit, off.lit, 3) << "lit ground keeps its light";
    EXPECT_GE(r.edge, 2) << "two edges crossed";
  }
  EXPECT_NEAR(soft.shadow, hard.shadow, 3) << "inside, soft and hard shadows are as dark";
  EXPECT_GT(soft.edge, hard.edge + hard.edge / 3) << "soft " << soft.edge << " edge pixels, hard " << hard.edge;
}

// Below scale 1 the scene is drawn into a smaller target and stretched over the window: the
// same picture in the same place, only softer; the screen UI stays whole, pixel for pixel.
TEST_F(WindowTest, AReducedScaleStretchesTheSceneAndKeepsTheUiWhole) {
  auto t = ParseTemplate("world", kWorld);
  ASSERT_TRUE(t);
  ASSERT_TRUE(Instantiate(*t));
  RunFrame(1.f / 60.f);
  Camera* cam = Camera::Main();
  ASSERT_TRUE(cam);
  std::vector<uint8_t> whole, reduced;
  window->Render(Scene::Main());
  ASSERT_TRUE(window->ReadPixels(whole, size));
  EXPECT_EQ(window->LastTimings().renderScale, 1.f);
  window->SetRenderScale(0.5f);
  window->Render(Scene::Main());
  EXPECT_EQ(window->LastTimings().renderScale, 0.5f);
  EXPECT_FALSE(window->LastTimings().autoScale);
  ASSERT_TRUE(window->ReadPixels(reduced, size));
  window->SetRenderScale(1.f);

  const glm::vec2 screen(size);
  const float ppu = screen.x / 750.f, layoutH = 750.f * screen.y / screen.x;
  auto px = [&](const std::vector<uint8_t>& img, glm::vec2 p) {
    pixels = img;
    return At(p);
  };
  // The badge (160 units square, centred 120 units in from the top-left corner), to its
  // edges: as many pixels of its exact colour at both scales, none of them blended away.
  auto magenta = [&](const std::vector<uint8_t>& img) {
    int n = 0;
    for (float y = layoutH - 210; y < layoutH - 30; y += 1.f / ppu) {
      for (float x = 30; x < 210; x += 1.f / ppu) {
        const Rgb c = px(img, glm::vec2(x, y) * ppu);
        n += c.r == 255 && c.g == 0 && c.b == 255 ? 1 : 0;
      }
    }
    return n;
  };
  const int badge = magenta(whole);
  EXPECT_GT(badge, 1000);
  EXPECT_EQ(magenta(reduced), badge) << "the UI is drawn at the full resolution";
  // The scene: the same things in the same places, not the same pixels.
  auto proj = [&](glm::vec3 w) { return glm::vec2(cam->WorldToScreenPoint(w, screen)); };
  for (const glm::vec3 at : {glm::vec3(-4, 1.2f, -0.5f), glm::vec3(4, 1.2f, -0.8f), glm::vec3(0, 0, 8)}) {
    const Rgb a = px(whole, proj(at)), b = px(reduced, proj(at));
    EXPECT_NEAR(a.r, b.r, 24) << at.x;
    EXPECT_NEAR(a.g, b.g, 24) << at.x;
    EXPECT_NEAR(a.b, b.b, 24) << at.x;
  }
  size_t changed = 0;
  for (size_t i = 0; i < whole.size(); i += 4)
    changed += whole[i] != reduced[i] || whole[i + 1] != reduced[i + 1] ? 1 : 0;
  EXPECT_GT(changed, whole.size() / 4 / 50) << "the scene was drawn at the smaller scale";
}
