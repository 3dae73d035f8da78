// Values, kinds, the dump and the current store, on memory stores (file behaviour lives in
// PrefsOpenTest.cpp).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "tests/platform/prefs/PrefsTestUtil.h"

namespace ll {
namespace {

// Exercises a preference store through its public calls: values go in through the typed setters
// and come back through the typed getters, KindOf and Dump. Tests that call OpenMemory get a store
// of their own, while the PrefsCurrentTest cases share the process-wide current store, which their
// fixture closes around each test. OpenMemory checks with EXPECT because gtest's ASSERT macros
// need a function returning void.
std::unique_ptr<PrefsStore> OpenMemory() {
  OpenResult r = PrefsStore::Open(kMemoryPrefs);
  EXPECT_TRUE(r.ok) << r.message;
  return std::move(r.store);
}

// Compares floats by representation, which is stricter than ==: 0.f and -0.f compare equal but
// differ in the sign bit. memcpy reads the bits without breaking the aliasing rules.
uint32_t Bits(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

TEST(PrefsValues, IntsRoundTripAsInts) {
  auto s = OpenMemory();
  // One key is reused, so each pass after the first also covers overwriting. The default 7 is not
  // among the values, so a failed read cannot pass for a good one.
  for (int32_t v : {0, 1, -1, 42, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    ASSERT_TRUE(s->SetInt("k", v));
    EXPECT_EQ(s->GetInt("k", 7), v);
    EXPECT_EQ(s->KindOf("k"), PrefKind::Int);
  }
}

TEST(PrefsValues, FloatsRoundTripBitForBit) {
  auto s = OpenMemory();
  // Covers the edges of the range: largest finite, smallest normal, smallest subnormal and both
  // infinities. 0.1f has no exact binary form, so rounding on the way through the store would show
  // in its bits.
  const float cases[] = {0.f,
                         1.5f,
                         0.1f,
                         -2.75f,
                         3.4028235e38f,
                         1.17549435e-38f,
                         1.4e-45f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  for (float v : cases) {
    ASSERT_TRUE(s->SetFloat("f", v));
    EXPECT_EQ(Bits(s->GetFloat("f", 9.f)), Bits(v)) << v;
    EXPECT_EQ(s->KindOf("f"), PrefKind::Float);
  }
}

TEST(PrefsValues, NaNStaysAFloatNaN) {
  // SQLite turns a bound NaN into NULL; the store must still give a float NaN back.
  auto s = OpenMemory();
  ASSERT_TRUE(s->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
  // NaN never equals itself, hence isnan; the default 1.f would fail here, so the NaN must come
  // from the store.
  EXPECT_TRUE(std::isnan(s->GetFloat("nan", 1.f)));
  EXPECT_EQ(s->KindOf("nan"), PrefKind::Float);
  EXPECT_EQ(s->Dump(), (std::vector<PrefEntry>{{"nan", PrefKind::Float, "NaN"}}));
}

TEST(PrefsValues, TextsKeepEveryByte) {
  auto s = OpenMemory();
  // The explicit length 10 keeps the bytes after the embedded nul; without it the string would end
  // at "nul". The empty text must come back as stored, not as "default".
  const std::string cases[] = {
      "", "plain", "中文 text", "tab\tand\nline", std::string("nul\0inside", 10), std::string(5000, 'x')};
  for (const std::string& v : cases) {
    ASSERT_TRUE(s->SetString("t", v));
    EXPECT_EQ(s->GetString("t", "default"), v);
    EXPECT_EQ(s->KindOf("t"), PrefKind::Text);
  }
}

TEST(PrefsValues, AbsentKeyGivesDefaults) {
  auto s = OpenMemory();
  EXPECT_EQ(s->GetInt("none", -1), -1);
  EXPECT_EQ(s->GetFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(s->GetString("none", "dflt"), "dflt");
  EXPECT_FALSE(s->HasKey("none"));
  EXPECT_EQ(s->KindOf("none"), std::nullopt);
}

// A read of another kind than the stored one gives the caller's default; the key exists.
TEST(PrefsKinds, ReadOfAnotherKindGivesTheDefault) {
  struct Case {
    const char* what;
    // Captureless lambdas convert to this plain function pointer.
    void (*write)(PrefsStore&);
  };
  const Case cases[] = {
      {"int", [](PrefsStore& s) { s.SetInt("k", 5); }},
      {"float", [](PrefsStore& s) { s.SetFloat("k", 5.f); }},
      {"text", [](PrefsStore& s) { s.SetString("k", "5"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = OpenMemory();
    c.write(*s);
    PrefKind kind = *s->KindOf("k");
    EXPECT_TRUE(s->HasKey("k"));
    // All three cases store a five, so a converting read would be caught: after SetFloat 5.f,
    // GetInt must give -9, not 5, and the text "5" must not be parsed as a number.
    EXPECT_EQ(s->GetInt("k", -9), kind == PrefKind::Int ? 5 : -9);
    EXPECT_EQ(s->GetFloat("k", -9.f), kind == PrefKind::Float ? 5.f : -9.f);
    EXPECT_EQ(s->GetString("k", "d"), kind == PrefKind::Text ? "5" : "d");
  }
}

TEST(PrefsKinds, RewriteKeepsTheLastKind) {
  auto s = OpenMemory();
  s->SetInt("k", 3);
  s->SetString("k", "three");
  EXPECT_EQ(s->KindOf("k"), PrefKind::Text);
  EXPECT_EQ(s->GetInt("k", 0), 0);
  s->SetFloat("k", 3.5f);
  // A single entry shows that a rewrite replaces the key whatever its earlier kind, rather than
  // adding one per kind.
  EXPECT_EQ(s->Dump(), (std::vector<PrefEntry>{{"k", PrefKind::Float, "3.5"}}));
}

TEST(PrefsKinds, DeleteKeyAndDeleteAll) {
  auto s = OpenMemory();
  s->SetInt("a", 1);
  s->SetFloat("b", 2.f);
  s->SetString("c", "3");
  EXPECT_TRUE(s->DeleteKey("a"));
  // Deleting an absent key counts as success.
  EXPECT_TRUE(s->DeleteKey("never-there"));
  EXPECT_FALSE(s->HasKey("a"));
  EXPECT_TRUE(s->HasKey("b"));
  EXPECT_TRUE(s->DeleteAll());
  EXPECT_TRUE(s->Dump().empty());
  EXPECT_TRUE(s->SetInt("a", 4));  // usable afterwards
  EXPECT_EQ(s->GetInt("a", 0), 4);
}

TEST(PrefsDump, SortedByKeyBytesWithKindsAndEnUsValues) {
  auto s = OpenMemory();
  s->SetString("b", "text value");
  s->SetInt("Z9", -7);
  s->SetFloat("a", 0.1f);
  s->SetInt("Z10", 2147483647);
  s->SetFloat("B", -2.5f);
  s->SetString("中", "值");
  s->SetFloat("a2", 1e10f);
  // Byte order puts upper case before lower case, "Z10" before "Z9" since '1' < '9', "a" before
  // its extension "a2", and the multi-byte UTF-8 key after all ASCII ones.
  const std::string expected =
      "B\tfloat\t-2.5\n"
      "Z10\tint\t2147483647\n"
      "Z9\tint\t-7\n"
      "a\tfloat\t0.1\n"
      "a2\tfloat\t1e+10\n"
      "b\ttext\ttext value\n"
      "中\ttext\t值\n";
  EXPECT_EQ(FormatPrefsDump(s->Dump()), expected);
}

TEST(PrefsDump, ControlCharactersAreEscapedToKeepOneLinePerEntry) {
  auto s = OpenMemory();
  s->SetString("key\twith tab", "line1\nline2\r\\end");
  // The only raw tabs left are the two field separators. Backslashes are doubled, so a literal
  // backslash followed by n stays distinct from an escaped newline.
  EXPECT_EQ(FormatPrefsDump(s->Dump()), "key\\twith tab\ttext\tline1\\nline2\\r\\\\end\n");
}

// Sets LC_ALL to a German locale (decimal comma) for the test's lifetime, when installed.
class GermanLocale {
 public:
  GermanLocale() {
    // A null locale only queries. The name is copied at once because a later setlocale call may
    // overwrite the returned buffer.
    std::string old = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      if (std::setlocale(LC_ALL, name)) {
        m_active = true;
        m_old = old;
        return;
      }
    }
  }
  ~GermanLocale() {
    if (m_active) std::setlocale(LC_ALL, m_old.c_str());
  }
  bool Active() const { return m_active; }

 private:
  bool m_active{false};
  std::string m_old;
};

TEST(PrefsDump, FloatTextIsEnUsUnderADecimalCommaLocale) {
  GermanLocale de;
  if (!de.Active()) GTEST_SKIP() << "no de_DE locale installed (locale-gen de_DE.UTF-8)";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 1.5);
  // Proves that printf-style formatting really uses the comma here; otherwise the dump check below
  // would prove nothing.
  ASSERT_STREQ(buf, "1,5") << "the locale did not switch the decimal separator";
  auto s = OpenMemory();
  s->SetFloat("f", 1.5f);
  s->SetFloat("g", -1234.25f);
  EXPECT_EQ(FormatPrefsDump(s->Dump()), "f\tfloat\t1.5\ng\tfloat\t-1234.25\n");
  EXPECT_EQ(s->GetFloat("f", 0.f), 1.5f);
}

TEST(PrefsClosed, ClosedStoreReadsDefaultsAndReportsWrites) {
  auto s = OpenMemory();
  s->SetInt("k", 1);
  s->Close();
  LogCapture log;
  // The stored 1 is no longer reachable, so the caller's 5 comes back.
  EXPECT_EQ(s->GetInt("k", 5), 5);
  EXPECT_FALSE(s->SetInt("k", 2));
  EXPECT_FALSE(s->DeleteAll());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write key 'k'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot delete all keys"));
}

// Closing on both sides keeps a store left by an earlier test out of this one, and this one's out
// of the next.
class PrefsCurrentTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::CloseCurrent(); }
  void TearDown() override { Prefs::CloseCurrent(); }
};

TEST_F(PrefsCurrentTest, FirstUseMakesAMemoryStoreAndCloseDropsIt) {
  // Must come before the first Current(), which creates a store on demand.
  EXPECT_FALSE(Prefs::HasCurrent());
  EXPECT_TRUE(Prefs::Current().IsMemory());
  Prefs::Current().SetInt("Gold", 10);
  EXPECT_EQ(Prefs::Current().GetInt("Gold", 0), 10);
  Prefs::CloseCurrent();
  EXPECT_FALSE(Prefs::HasCurrent());
  EXPECT_FALSE(Prefs::Current().HasKey("Gold"));
}

TEST_F(PrefsCurrentTest, OpenCurrentReplacesTheStoreAndCanReopenTheSameFile) {
  // Locals of the test body are destroyed before TearDown runs, so the fixture's close would come
  // after the folder's removal; hence the explicit CloseCurrent at the end.
  test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  Prefs::Current().SetInt("memoryOnly", 1);
  OpenResult r = Prefs::OpenCurrent(file);
  ASSERT_TRUE(r.ok) << r.message;
  // On success the opened store becomes the current one and is not handed to the caller.
  EXPECT_EQ(r.store, nullptr);
  EXPECT_EQ(Prefs::Current().Path(), file);
  EXPECT_FALSE(Prefs::Current().HasKey("memoryOnly"));
  Prefs::Current().SetInt("Gold", 3);
  // The same file again: the current store's own lock must not refuse it.
  r = Prefs::OpenCurrent(file);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(Prefs::Current().GetInt("Gold", 0), 3);
  Prefs::CloseCurrent();  // before the folder goes
}

TEST_F(PrefsCurrentTest, FailedOpenLeavesTheCurrentStore) {
  test::TempDir dir;
  Prefs::Current().SetInt("kept", 1);
  OpenResult r = Prefs::OpenCurrent(dir.File("missing-folder/prefs.db"));
  EXPECT_FALSE(r.ok);
  // A missing folder must be told apart from a file locked by another user of it.
  EXPECT_FALSE(r.lockedByOther);
  EXPECT_NE(r.message.find("missing-folder/prefs.db"), std::string::npos) << r.message;
  EXPECT_EQ(Prefs::Current().GetInt("kept", 0), 1);
}

}  // namespace
}  // namespace ll
