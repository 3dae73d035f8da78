/*
 * Plays tween sequences in fixed frames and checks in which frame, and in what order, their
 * children and callbacks fire. It also covers kills, destroyed targets, nesting and builder calls
 * that are refused. A test chains a sequence together, hangs Note callbacks on it and steps it
 * with Frames; each note lands in a list as name@frame, which is compared with the exact list
 * expected. Counter and list belong to the fixture, so a test that resets the scene midway has to
 * clear them too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {
// One step is 0.1 s, so something due at 0.2 s fires in frame 2 and something due at 0.5 s in
// frame 5.
constexpr float kDt = 0.1f;

// Records "name@frame" for every callback, to check both order and timing.
class SequenceTest : public test::SceneFixture {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Raised before the frame runs, so callbacks of the first frame are noted as @1. A callback
      // fired between two calls carries the number of the last frame run.
      ++frame;
      RunFrame(kDt);
    }
  }
  std::function<void()> Note(std::string what) {
    // The name is copied into the callback, while the frame number is read through `this` when the
    // callback fires, not when Note is called.
    return [this, what] { events.push_back(what + "@" + std::to_string(frame)); };
  }
  GameObject* Make(const char* name) { return Scene::Main().CreateObject(name); }

  int frame{0};
  std::vector<std::string> events;
};
}  // namespace

TEST_F(SequenceTest, AppendedChildrenPlayOneAfterAnotherThenCallbacksThenCompletion) {
  GameObject* go = Make("A");
  TweenHandle seq = Tween::Sequence()
                        .Append(Tween::Move(go, {2.f, 0.f, 0.f}, 0.2f).OnComplete(Note("move")))
                        .Append(Tween::Scale(go, 3.f, 0.2f).SetEase(Ease::Linear).OnComplete(Note("scale")))
                        .AppendInterval(0.1f)
                        .AppendCallback(Note("callback"))
                        .OnComplete(Note("done"));
  // 0.2 + 0.2 + 0.1; callbacks take up no time.
  EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
  Frames(2);
  EXPECT_EQ(go->GetTransform().Position().x, 2.f);
  EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(1.f));  // the second child has not moved yet
  Frames(1);
  EXPECT_NEAR(go->GetTransform().LocalScale().x, 2.f, 1e-4f);
  // Seven frames in all, two more than the sequence needs, so a note fired twice would show in the
  // list.
  Frames(4);
  EXPECT_EQ(events, (std::vector<std::string>{"move@2", "scale@4", "callback@5", "done@5"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, JoinAndInsertPlaceChildrenInParallel) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  // On the timeline the move takes 0 to 0.4, the scale 0 to 0.2 and the move of b 0.1 to 0.2, with
  // the callback at 0.3. The longest child sets the end, hence done@4.
  Tween::Sequence()
      .Append(Tween::Move(a, {4.f, 0.f, 0.f}, 0.4f).SetEase(Ease::Linear).OnComplete(Note("move")))
      .Join(Tween::Scale(a, 0.f, 0.2f).OnComplete(Note("scale")))  // starts with the move
      .Insert(0.1f, Tween::MoveY(b, 1.f, 0.1f).OnComplete(Note("b")))
      .InsertCallback(0.3f, Note("at0.3"))
      .OnComplete(Note("done"));
  Frames(2);
  EXPECT_NEAR(a->GetTransform().Position().x, 2.f, 1e-4f);
  EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(0.f));
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"scale@2", "b@2", "at0.3@3", "move@4", "done@4"}));
}

TEST_F(SequenceTest, ChildDelayShiftsItsPlaceAndSequenceEaseShapesTheTimeline) {
  GameObject* go = Make("A");
  TweenHandle seq = Tween::Sequence()
                        .Append(Tween::Move(go, {1.f, 0.f, 0.f}, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear))
                        .AppendCallback(Note("end"));
  // The child's delay counts towards the length: 0.2 of waiting and 0.2 of moving.
  EXPECT_FLOAT_EQ(seq.Duration(), 0.4f);
  Frames(2);
  EXPECT_EQ(go->GetTransform().Position().x, 0.f);
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"end@4"}));

  GameObject* other = Make("B");
  // The child is linear, so the sequence's ease alone bends the motion.
  Tween::Sequence().Append(Tween::Move(other, {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
  Frames(5);  // sequence time = 0.5^2 of its length
  EXPECT_NEAR(other->GetTransform().Position().x, 0.25f, 1e-4f);
}

TEST_F(SequenceTest, KillWithCompletePlaysTheRestInOrderAndPlainKillCallsNothing) {
  for (bool complete : {true, false}) {
    SCOPED_TRACE(complete ? "complete" : "plain");
    ResetEverything();
    // The reset does not reach the fixture's own members, so they are cleared by hand for the
    // second pass.
    events.clear();
    frame = 0;
    GameObject* go = Make("A");
    TweenHandle seq = Tween::Sequence()
                          .Append(Tween::Move(go, {1.f, 0.f, 0.f}, 0.2f).OnComplete(Note("first")))
                          .AppendCallback(Note("mid"))
                          .Append(Tween::MoveY(go, 5.f, 1.f).OnComplete(Note("second")))
                          .OnComplete(Note("done"));
    Frames(1);
    seq.Kill(complete);
    // Longer than the 1.2 s of the whole sequence, so anything still alive after the kill would
    // have fired by now.
    Frames(15);
    if (complete) {
      // Every note says @1 because the kill plays the rest inside its own call, before another
      // frame runs. The children still jump to their ends, which gives x = 1 and y = 5.
      EXPECT_EQ(events, (std::vector<std::string>{"first@1", "mid@1", "second@1", "done@1"}));
      EXPECT_EQ(go->GetTransform().Position(), glm::vec3(1.f, 5.f, 0.f));
    } else {
      EXPECT_TRUE(events.empty());
      EXPECT_LT(go->GetTransform().Position().x, 1.f);
    }
    EXPECT_FALSE(seq.IsActive());
  }
}

TEST_F(SequenceTest, ChildTargetDestroyedEndsTheSequenceSilently) {
  GameObject* icon = Make("imgGold");
  GameObject* other = Make("B");
  TweenHandle seq = Tween::Sequence()
                        .Append(Tween::Scale(icon, 1.f, 0.2f).OnComplete(Note("scaled")))
                        .Append(Tween::Move(icon, {0.f, 5.f, 0.f}, 0.5f))
                        .AppendCallback(Note("arrived"))
                        .Append(Tween::Scale(other, 2.f, 0.1f))
                        .OnComplete(Note("done"));
  Frames(3);
  // Frame 3 is the first of the second child, so the icon goes away while it is being moved.
  Scene::Main().Destroy(icon);
  Frames(10);
  EXPECT_EQ(events, (std::vector<std::string>{"scaled@2"}));
  EXPECT_FALSE(seq.IsActive());
  // B still exists, yet its child is not played: a lost target ends the whole sequence, not just
  // the child that used it.
  EXPECT_EQ(other->GetTransform().LocalScale(), glm::vec3(1.f));
}

TEST_F(SequenceTest, SequenceTargetTiesItToAnObjectForKillsAndDestruction) {
  GameObject* owner = Make("Window");
  GameObject* owner2 = Make("Window2");
  // Intervals and callbacks have no object of their own; SetTarget is what lets KillTweensOf and
  // the destruction of an object find these sequences.
  TweenHandle byKill = Tween::Sequence().AppendInterval(1.f).AppendCallback(Note("kill")).SetTarget(owner);
  TweenHandle byDestroy = Tween::Sequence().AppendInterval(1.f).AppendCallback(Note("destroy")).SetTarget(owner2);
  Frames(1);
  EXPECT_EQ(Tween::KillTweensOf(owner), 1);
  Scene::Main().Destroy(owner2);
  Frames(12);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(byKill.IsActive());
  EXPECT_FALSE(byDestroy.IsActive());
}

TEST_F(SequenceTest, UnscaledSequenceDrivesItsChildrenAtTimeScaleZero) {
  GameObject* go = Make("A");
  Clock::Main().SetTimeScale(0.f);
  // SetUpdate comes last here and still governs the child appended before it.
  Tween::Sequence()
      .Append(Tween::Scale(go, 0.f, 0.2f))  // the child's own (scaled) update mode is ignored
      .OnComplete(Note("done"))
      .SetUpdate(true);
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"done@2"}));
  EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(0.f));
}

TEST_F(SequenceTest, NestedSequencePlaysInItsSlot) {
  GameObject* go = Make("A");
  // Built on its own but appended before any frame has run; a tween that already advances by
  // itself would be refused.
  TweenHandle inner = Tween::Sequence()
                          .Append(Tween::MoveY(go, 1.f, 0.1f).OnComplete(Note("in1")))
                          .Append(Tween::MoveY(go, 2.f, 0.1f).OnComplete(Note("in2")));
  Tween::Sequence()
      .AppendCallback(Note("start"))
      .Append(Tween::Scale(go, 2.f, 0.2f).OnComplete(Note("outer")))
      .Append(inner)
      .OnComplete(Note("done"));
  Frames(5);
  // The callback at time 0 waits for the first frame. The inner sequence fills 0.2 to 0.4, and the
  // outer one completes in the same frame as in2, with no extra frame for the nesting.
  EXPECT_EQ(events, (std::vector<std::string>{"start@1", "outer@2", "in1@3", "in2@4", "done@4"}));
  EXPECT_FLOAT_EQ(go->GetTransform().Position().y, 2.f);
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, CallbackThatKillsItsSequenceStopsIt) {
  GameObject* go = Make("A");
  // Declared before it is assigned because the callback captures it by reference; the callback
  // runs in the first frame, when the handle is already set.
  TweenHandle seq;
  seq = Tween::Sequence()
            .AppendCallback([&] { seq.Kill(); })
            .Append(Tween::Scale(go, 0.f, 0.1f).OnComplete(Note("never")))
            .OnComplete(Note("never"));
  Frames(3);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(1.f));
}

TEST_F(SequenceTest, PulseLoopEndsWhenTheTargetsTweensAreKilled) {
  // Scale up, down, and start again from the completion, until someone kills the target's tweens.
  GameObject* cargo = Make("cargo");
  int cycles = 0;
  // The function calls itself by name through a reference, so it has to outlive every sequence
  // that may still complete.
  std::function<void()> pulse = [&] {
    ++cycles;
    Tween::Sequence()
        .Append(Tween::Scale(cargo, 1.1f, 0.2f).SetEase(Ease::Linear))
        .Append(Tween::Scale(cargo, 0.9f, 0.2f).SetEase(Ease::Linear))
        .OnComplete([&] { pulse(); });
  };
  pulse();
  Frames(9);  // two full cycles of 0.4 s, a third has begun
  // The count is 1 at the start, 2 after frame 4 and 3 after frame 8.
  EXPECT_EQ(cycles, 3);
  // The sequence has no target of its own and is found through its children, counted once although
  // two of them use the object. A plain kill skips the completion, which is what breaks the loop.
  EXPECT_EQ(Tween::KillTweensOf(cargo), 1);
  Tween::Scale(cargo, 1.f, 0.1f);
  Frames(5);
  EXPECT_EQ(cycles, 3);
  EXPECT_EQ(cargo->GetTransform().LocalScale(), glm::vec3(1.f));
}

TEST_F(SequenceTest, EmptySequenceCompletesAtTheFirstAdvance) {
  Tween::Sequence().OnComplete(Note("done"));
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"done@1"}));
}

TEST_F(SequenceTest, BuildingRulesRefuseWhatCannotPlayAndSaySo) {
  LogCapture log;
  GameObject* go = Make("A");
  TweenHandle running = Tween::Move(go, {1.f, 0.f, 0.f}, 1.f);
  TweenHandle seq = Tween::Sequence();
  TweenHandle child = Tween::Scale(go, 2.f, 1.f);
  seq.Append(child);
  // The refusals below depend on this frame: both `running` and `seq` have to be advancing
  // already.
  Frames(1);
  Tween::Sequence().Append(running);  // already advancing on its own
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "already plays on its own or in a sequence"));
  seq.Append(Tween::MoveY(go, 1.f, 0.1f));  // the sequence has started
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Append on a sequence that already plays"));
  child.Kill(true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "kill the sequence instead"));
  seq.Append(seq);
  seq.AppendInterval(-1.f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AppendInterval is not a valid number of seconds"));
  // The refused Append leaves the tween playing on its own.
  EXPECT_TRUE(running.IsActive());
}
