// What the player has to read while playing: the sell-site arrow's distance sits on a ring
// round the vehicle, on the side of the sell site, so that it is never over the vehicle nor
// over the notice of the door ahead ("Level 2 required!"). Measured on the screen, in pixels.
#include "GameRun.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/visual/Camera.h"
#include "windows/MainWindow.h"
#include "world/BGMgr.h"
#include "world/DoorProxy.h"

namespace ll::test {
namespace {

struct PixelBox {
  glm::vec2 min{1e9f}, max{-1e9f};
  void Add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool Overlaps(const PixelBox& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

class ReadablePlay : public GameRun {
 protected:
  static glm::vec2 OnScreen(const glm::vec3& world) {
    const glm::vec3 p = Camera::Main()->WorldToScreenPoint(world, glm::vec2(ui::ScreenPixels()));
    return {p.x, p.y};
  }
  // The vehicle's body as the camera sees it.
  static PixelBox Vehicle() {
    GameObject* v = PlayerMgr::Instance().playerGO.get();
    const glm::vec3 size = v->GetComponent<BoxCollider>()->BoxSize();
    PixelBox b;
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 c((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 1.f : 0.f) * size.y + 0.6f,
                        (i & 4 ? 0.5f : -0.5f) * size.z);
      b.Add(OnScreen(v->GetTransform().TransformPoint(c)));
    }
    return b;
  }
  // A world-space panel (its Canvas carries the size) as the camera sees it.
  static PixelBox Panel(GameObject& canvasObject) {
    const Canvas* c = canvasObject.GetComponent<Canvas>();
    PixelBox b;
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 half = c->size * 0.5f * c->worldScale;
      const glm::vec3 corner((i & 1 ? 1.f : -1.f) * half.x, (i & 2 ? 1.f : -1.f) * half.y, 0.f);
      b.Add(OnScreen(canvasObject.GetTransform().TransformPoint(corner)));
    }
    return b;
  }
  static PixelBox DistanceText() {
    const UiRect r = MainWindow::Instance()->txtDis->ScreenRect();
    PixelBox b;
    b.Add(r.min);
    b.Add(r.max);
    return b;
  }
};

TEST_F(ReadablePlay, TheArrowsDistanceIsClearOfTheVehicleAndOfTheDoorNotice) {
  Boot();
  GameObject* door = BGMgr::Instance().GetDoor(0);
  ASSERT_NE(door, nullptr);
  const float doorZ = door->GetTransform().Position().z;
  // Up to the closed door: its notice shows while the door is in the catch range.
  DriveTo({0.f, doorZ - 3.5f}, 1.f, 12.f);
  Frames(40);
  GameObject* notice = door->GetComponent<DoorProxy>()->doorWindow.get();
  ASSERT_TRUE(notice && notice->ActiveInHierarchy());
  ASSERT_TRUE(MainWindow::Instance()->imgArrow->GetGameObject().ActiveInHierarchy());
  GameObject* noticeCanvas = notice->GetChild(0);
  ASSERT_TRUE(noticeCanvas && noticeCanvas->GetComponent<Canvas>());
  const PixelBox text = DistanceText();
  EXPECT_FALSE(text.Overlaps(Panel(*noticeCanvas))) << "the distance prints over the door's notice";
  EXPECT_FALSE(text.Overlaps(Vehicle())) << "the distance prints over the vehicle";

  // Anywhere else the arrow points, the distance stays off the vehicle.
  for (glm::vec2 spot : {glm::vec2(0.f, 25.f), glm::vec2(10.f, 20.f), glm::vec2(-12.f, 30.f), glm::vec2(8.f, -6.f)}) {
    DriveTo(spot, 1.5f, 12.f);
    Frames(60);
    if (!MainWindow::Instance()->imgArrow->GetGameObject().ActiveInHierarchy()) continue;
    EXPECT_FALSE(DistanceText().Overlaps(Vehicle())) << "at " << spot.x << ", " << spot.y;
  }
}

}  // namespace
}  // namespace ll::test
