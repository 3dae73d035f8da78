/*
 * Builds particle emitters from JSON template text and checks how many particles they hold, how
 * these move, how an effect ends, and how presets and seeds act. An emitter that plays on awake
 * has already sent its burst when the template is instantiated, so tests that need a known start
 * call Clear and then Play again. Time passes through direct Simulate calls with chosen steps,
 * which keeps the expected numbers exact; the one-shot test runs whole frames instead, because
 * there the object must vanish without help.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/visual/ParticleEmitter.h"
#include "platform/visual/VisualRegistration.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {
class ParticleEmitterTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    RegisterVisualComponents();
  }

  // `fields` is spliced in right after the type entry, so it must be empty or begin with a comma,
  // and it must leave the component's brace open.
  ParticleEmitter* Make(const std::string& fields) {
    auto t = ParseTemplate("fx", R"({"name":"FX","components":[{"type":"ParticleEmitter")" + fields + "}]}");
    EXPECT_TRUE(t);
    GameObject* g = Instantiate(*t);
    return g ? g->GetComponent<ParticleEmitter>() : nullptr;
  }
};
}  // namespace

TEST_F(ParticleEmitterTest, BurstRateLifetimeAndCapacity) {
  // With no lifetime spread each particle lives exactly 1 s; the steps before Stop add up to 0.6
  // s, so none expires while the counts are compared.
  ParticleEmitter* e = Make(R"(,"rate":10,"burst":5,"lifetime":1,"lifetimeRandom":0,"maxParticles":8)");
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->IsPlaying());
  EXPECT_EQ(e->Particles().size(), 5u);  // the burst leaves at Play
  e->Simulate(0.25f);                    // 2.5 due: 2 now, half carried over
  EXPECT_EQ(e->Particles().size(), 7u);
  e->Simulate(0.05f);  // 0.5 + 0.5 = 1 due
  EXPECT_EQ(e->Particles().size(), 8u);
  e->Simulate(0.3f);  // 3 due, but the cap holds
  EXPECT_EQ(e->Particles().size(), 8u);
  e->Stop();
  e->Simulate(1.01f);  // everyone has outlived its second
  EXPECT_TRUE(e->Particles().empty());
  EXPECT_FALSE(e->IsAlive());
}

TEST_F(ParticleEmitterTest, MotionFollowsSpeedSpreadGravityAndDrag) {
  ParticleEmitter* e = Make(R"(,"rate":0,"burst":50,"speed":2,"speedRandom":0,"spread":0,)"
                            R"("gravity":[0,-10,0],"lifetime":5,"loop":false)");
  ASSERT_TRUE(e);
  e->GetTransform().SetPosition({1, 2, 3});
  // The first burst left from the origin before the move; clearing it makes all 50 particles start
  // at the new position.
  e->Clear();
  e->Play();
  ASSERT_EQ(e->Particles().size(), 50u);
  for (const Particle& p : e->Particles()) {
    EXPECT_NEAR(p.position.x, 1.f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, 2.f, 1e-4f);  // spread 0: straight along the object's up axis
  }
  for (int i = 0; i < 10; ++i) e->Simulate(0.01f);
  // Semi-implicit Euler over 0.1 s: v = 2 - 1 = 1, y = 2 + sum(2 - 0.1k, k=1..10) * 0.01.
  const Particle& p = e->Particles().front();
  EXPECT_NEAR(p.velocity.y, 1.f, 1e-4f);
  // The sum is 20 - 5.5 = 14.5, times 0.01 gives 0.145. Moving before updating the velocity would
  // give 0.155 and fail.
  EXPECT_NEAR(p.position.y, 2.f + 0.145f, 1e-4f);

  // A wide spread sends particles in every direction, with the asked speed.
  ParticleEmitter* w = Make(R"(,"rate":0,"burst":200,"speed":1,"speedRandom":0,"spread":180,"maxParticles":200)");
  ASSERT_TRUE(w);
  int down = 0;
  for (const Particle& q : w->Particles()) {
    EXPECT_NEAR(glm::length(q.velocity), 1.f, 1e-4f);
    if (q.velocity.y < 0.f) ++down;
  }
  // If up and down are equally likely, about 100 of the 200 fall, with a deviation near 7, so the
  // limits leave ample room for chance.
  EXPECT_GT(down, 50);
  EXPECT_LT(down, 150);
  // Drag slows without reversing.
  ParticleEmitter* d = Make(R"(,"rate":0,"burst":1,"speed":4,"speedRandom":0,"spread":0,"drag":2,"lifetime":9)");
  d->Simulate(0.5f);
  // Drag 2 over 0.5 s gives the exponent -1, about 1.47 left of 4, even in a single step.
  EXPECT_NEAR(d->Particles().front().velocity.y, 4.f * std::exp(-1.f), 1e-3f);
}

TEST_F(ParticleEmitterTest, OneShotEffectEndsItselfThroughTheFrameLoop) {
  auto t = ParseTemplate("fx", R"({"name":"CatchFX","components":[{"type":"ParticleEmitter","preset":"sparkle"}]})");
  ASSERT_TRUE(t);
  GameObject* g = Instantiate(*t);
  ASSERT_TRUE(g);
  // The raw pointer would dangle after the destruction; the Ref turns null and ends the loop.
  Ref<GameObject> ref(g);
  ParticleEmitter* e = g->GetComponent<ParticleEmitter>();
  EXPECT_EQ(e->stopAction, ParticleStopAction::Destroy);
  EXPECT_FALSE(e->Particles().empty());
  int frames = 0;
  while (ref.get() && frames < 200) {
    RunFrame(1.f / 30.f);
    ++frames;
  }
  EXPECT_FALSE(ref.get()) << "the effect must remove its object once it has played out";
  // Lifetimes of 0.49 to 0.91 s are about 15 to 27 frames at 30 per second, inside both limits.
  EXPECT_GT(frames, 10);  // not before its particles lived (0.7 s +- 30 %)
  EXPECT_LT(frames, 40);
}

TEST_F(ParticleEmitterTest, PresetsAreDefaultsThatFieldsOverrideAndBadNamesWarn) {
  ParticleEmitter* e = Make(R"(,"rate":3,"preset":"smoke","stopAction":"disable")");
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->playOnAwake);  // from the preset
  EXPECT_FALSE(e->IsPlaying());
  EXPECT_FLOAT_EQ(e->rate, 3.f);  // the field wins whatever its place in the entry
  EXPECT_GT(e->gravity.y, 0.f);   // smoke rises
  EXPECT_EQ(e->stopAction, ParticleStopAction::Disable);
  e->Play();
  e->Stop();
  // No frame runs here, so the disabling has to come from the emitter's own calls; the count caps
  // the wait at 10 s.
  for (int i = 0; i < 100 && e->GetGameObject().ActiveSelf(); ++i) e->Simulate(0.1f);
  EXPECT_FALSE(e->GetGameObject().ActiveSelf());

  // The capture must exist before Make, since the warnings come while the template is parsed and
  // instantiated.
  LogCapture cap;
  ParticleEmitter* bad = Make(R"(,"preset":"fireworks","stopAction":"explode")");
  ASSERT_TRUE(bad);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "unknown preset \"fireworks\""));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "unknown stopAction \"explode\""));
  EXPECT_EQ(bad->stopAction, ParticleStopAction::None);
}

TEST_F(ParticleEmitterTest, SameSeedSameParticlesAndSizeColourOverLife) {
  ParticleEmitter* a = Make(R"(,"rate":20,"spread":60,"speedRandom":0.5)");
  ParticleEmitter* b = Make(R"(,"rate":20,"spread":60,"speedRandom":0.5)");
  for (ParticleEmitter* e : {a, b}) {
    e->Clear();
    // Seeded before Play, so that every draw from the first particle on comes from the same
    // sequence in both emitters.
    e->Seed(77);
    e->Play();
    for (int i = 0; i < 20; ++i) e->Simulate(0.05f);
  }
  ASSERT_EQ(a->Particles().size(), b->Particles().size());
  ASSERT_FALSE(a->Particles().empty());
  for (size_t i = 0; i < a->Particles().size(); ++i) EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);

  a->size = 1.f;
  a->sizeEnd = 3.f;
  a->color = {1, 0, 0, 1};
  a->colorEnd = {0, 0, 1, 0};
  // Half its life is over (1 / 2), so the size is 1 + 0.5 * (3 - 1) = 2 and each colour channel,
  // alpha included, lies midway.
  Particle p;
  p.lifetime = 2.f;
  p.age = 1.f;
  EXPECT_FLOAT_EQ(a->SizeOf(p), 2.f);
  EXPECT_EQ(a->ColorOf(p), glm::vec4(0.5f, 0.f, 0.5f, 0.5f));
}
