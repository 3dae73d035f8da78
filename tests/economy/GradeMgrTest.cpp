// Grade and experience: the grade step, the bonus, message order and the stored values;
// the stage level counter.
#include "tests/economy/EconomyTestUtil.h"

namespace {
using econtest::Msg;
using econtest::Recorder;

// All tests go through the GradeMgr singleton, so no instance is built per test. A test stores its
// keys first and calls Init afterwards, because Init is what reads them.
class GradeMgrTest : public econtest::EconomyTest {
 protected:
  GradeMgr& Mgr() { return GradeMgr::Instance(); }
};

TEST_F(GradeMgrTest, FreshStartIsGradeOneWithoutMessages) {
  Recorder rec({SendType::GradeChange, SendType::ExpChange});
  Mgr().Init();
  EXPECT_EQ(Mgr().CurGrade(), 1);
  EXPECT_EQ(Mgr().CurExp(), 0);
  EXPECT_EQ(Mgr().m_maxExp, 100);
  EXPECT_EQ(Mgr().ExtraEXP(), 0);
  EXPECT_EQ(Mgr().maxExreaEXP, 10);
  EXPECT_TRUE(rec.Msgs().empty());
}

// A gain is scaled by the bonus, a tenth per ExtraEXP point, cut to a whole number and added to
// Exp. If the sum reaches 100 × grade, that threshold is taken off once. With grade 3, Exp 299,
// bonus 10 and gain 1, the gain becomes 2, 301 passes 300, and grade 4 starts with 1.
TEST_F(GradeMgrTest, ExperienceGainsStepAtMostOneGrade) {
  struct Case {
    int32_t grade, exp, extra, gain;
    int32_t newGrade, newExp, newMax;
  } cases[] = {
      {1, 90, 0, 20, 2, 10, 200},  {1, 60, 0, 40, 2, 0, 200},  // exactly the threshold
      {1, 0, 3, 15, 1, 19, 100},                               // 19.5 truncated
      {1, 0, 0, 450, 2, 350, 200},                             // one step only
      {3, 299, 10, 1, 4, 1, 400},                              // ×2
  };
  for (const Case& c : cases) {
    // Each case starts from a full reset, since the grade and Exp kept by the case before would
    // otherwise add to this one.
    ll::ResetEverything();
    LocalSave::SetInt("Grade", c.grade);
    LocalSave::SetInt("Exp", c.exp);
    LocalSave::SetInt("ExtraEXP", c.extra);
    Mgr().Init();
    Send::SendMsg<SendType::ExpAdd>({c.gain});
    EXPECT_EQ(Mgr().CurGrade(), c.newGrade) << c.grade << "/" << c.exp << "+" << c.gain;
    EXPECT_EQ(Mgr().CurExp(), c.newExp);
    EXPECT_EQ(Mgr().m_maxExp, c.newMax);
    EXPECT_EQ(LocalSave::GetInt("Exp", -1), c.newExp);
    EXPECT_EQ(LocalSave::GetInt("Grade", -1), c.newGrade);
  }
}

// ExpChange carries the old Exp, the new Exp, a name and the new threshold. As GradeChange comes
// first, its listeners run before those that receive the new threshold of 200.
TEST_F(GradeMgrTest, GradeChangeArrivesBeforeExpChange) {
  LocalSave::SetInt("Exp", 90);
  Mgr().Init();
  Recorder rec({SendType::GradeChange, SendType::ExpChange});
  Send::SendMsg<SendType::ExpAdd>({20});
  EXPECT_EQ(rec.Msgs(),
            (std::vector<Msg>{{SendType::GradeChange, {"2"}}, {SendType::ExpChange, {"90", "10", "EXP", "200"}}}));
}

// The step is checked on each ExpAdd, even for a gain of 0. The first message leaves 350 at grade
// 2; the second takes off 200, which gives grade 3 with 150.
TEST_F(GradeMgrTest, ARemainderAboveTheThresholdStepsAtTheNextGain) {
  Mgr().Init();
  Send::SendMsg<SendType::ExpAdd>({450});
  ASSERT_EQ(Mgr().CurExp(), 350);
  Recorder rec({SendType::GradeChange});
  Send::SendMsg<SendType::ExpAdd>({0});
  EXPECT_EQ(Mgr().CurGrade(), 3);
  EXPECT_EQ(Mgr().CurExp(), 150);
  EXPECT_EQ(rec.Count(SendType::GradeChange), 1);
}

// A stored Exp above the threshold is loaded unchanged: 500 stays 500 although grade 2 needs only
// 200.
TEST_F(GradeMgrTest, InitDoesNotStepStoredExperience) {
  LocalSave::SetInt("Grade", 2);
  LocalSave::SetInt("Exp", 500);
  Mgr().Init();
  EXPECT_EQ(Mgr().CurGrade(), 2);
  EXPECT_EQ(Mgr().CurExp(), 500);
  EXPECT_EQ(Mgr().m_maxExp, 200);
}

// These checks run at compile time, so a change to the ExpAdd payload breaks the build and not a
// test run.
TEST_F(GradeMgrTest, AMalformedExpAddDoesNotCompile) {
  static_assert(SendableWith<SendType::ExpAdd, int32_t>);
  static_assert(!SendableWith<SendType::ExpAdd, float>, "experience is whole");
  static_assert(!SendableWith<SendType::ExpAdd, int32_t, int32_t>);
}

TEST_F(GradeMgrTest, ClearStopsListening) {
  Mgr().Init();
  Mgr().Clear();
  Send::SendMsg<SendType::ExpAdd>({50});
  EXPECT_EQ(Mgr().CurExp(), 0);
}

// Level wraps to 1 past its maximum while LogLevel keeps counting, so two level-ups from 1 give 1
// and 3.
TEST_F(GradeMgrTest, LevelKeysAreWrittenAtStartAndLevelUpWraps) {
  LevelMgr& l = LevelMgr::Instance();
  l.Init();
  EXPECT_TRUE(LocalSave::HasKey("Level"));
  EXPECT_TRUE(LocalSave::HasKey("LogLevel"));
  EXPECT_EQ(l.Level(), 1);
  EXPECT_EQ(l.LogLevel(), 1);
  l.LevelUp();
  EXPECT_EQ(l.Level(), 2);
  l.LevelUp();  // beyond maxLevel 2
  EXPECT_EQ(l.Level(), 1);
  EXPECT_EQ(l.LogLevel(), 3);
  EXPECT_EQ(LocalSave::GetInt("Level", -1), 1);
  EXPECT_EQ(LocalSave::GetInt("LogLevel", -1), 3);
}

// The preference file has to be open before Init, both to receive the values and to give them back
// after the reset. The bonus of 2 turns the gain of 100 into 120.
TEST_F(GradeMgrTest, GradeAndBonusComeBackAfterRestart) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Mgr().Init();
  Mgr().SetExtraEXP(2);
  Send::SendMsg<SendType::ExpAdd>({100});  // 120: grade 2 with 20
  LevelMgr::Instance().Init();
  LevelMgr::Instance().LevelUp();
  ll::ResetEverything();
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Mgr().Init();
  LevelMgr::Instance().Init();
  EXPECT_EQ(Mgr().CurGrade(), 2);
  EXPECT_EQ(Mgr().CurExp(), 20);
  EXPECT_EQ(Mgr().m_maxExp, 200);
  EXPECT_EQ(Mgr().ExtraEXP(), 2);
  EXPECT_EQ(LevelMgr::Instance().Level(), 2);
  EXPECT_EQ(LevelMgr::Instance().LogLevel(), 2);
}

}  // namespace
