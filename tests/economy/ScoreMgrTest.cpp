// Score and best score.
#include "tests/economy/EconomyTestUtil.h"

namespace {
using econtest::Msg;
using econtest::Recorder;

class ScoreMgrTest : public econtest::EconomyTest {};

// The task message goes out only with a new best. ScoreChange holds the difference and then the
// new score, so 0 to 50 gives 50 and 50.
TEST_F(ScoreMgrTest, ANewBestIsStoredAndAnnouncedBeforeTheScore) {
  LocalSave::SetInt("BestScore", 40);
  ScoreMgr& s = ScoreMgr::Instance();
  s.Init();
  EXPECT_EQ(s.BestScore(), 40);
  EXPECT_EQ(s.Score(), 0);
  // The recorder is created after Init, so it holds only what SetScore sends.
  Recorder rec({SendType::TaskValueChange, SendType::ScoreChange});
  s.SetScore(50);
  EXPECT_EQ(s.BestScore(), 50);
  EXPECT_EQ(LocalSave::GetInt("BestScore", -1), 50);
  EXPECT_EQ(rec.Msgs(),
            (std::vector<Msg>{{SendType::TaskValueChange, {"BestScore"}}, {SendType::ScoreChange, {"50", "50"}}}));
  rec.Clear();
  // The difference may be negative: 30 − 50 gives -20, and the stored best stays at 50.
  s.SetScore(30);  // below the best: only the score change (new − old)
  EXPECT_EQ(s.BestScore(), 50);
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::ScoreChange, {"-20", "30"}}}));
}

}  // namespace
