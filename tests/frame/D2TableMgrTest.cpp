// The table parser on well-formed and damaged text: line numbering, header problems, short
// rows, duplicate keys, carriage returns and input that is not text at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/D2TableMgr.h"
#include "frame/LocalAssetMgr.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"

namespace {

class D2TableMgrTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ll::SetLogStderrEnabled(false);
  }
  TableRows Parse(std::string_view text) { return D2TableMgr::LoadTableByText("animal", text, 2, 3); }
  ll::LogCapture log;
};

// Collects keys in iteration order. Callers compare against lists in file order, so they also
// check that TableRows keeps the order in which rows were read.
std::vector<std::string> Keys(const TableRows& rows) {
  std::vector<std::string> keys;
  for (const auto& [k, row] : rows) keys.push_back(k);
  return keys;
}

TEST_F(D2TableMgrTest, CarriageReturnLinesLoadEveryRowWithoutCarriageReturns) {
  TableRows rows = Parse("animals of the world\r\nId\tName\tRank\r\n1\tRabbit\t1\r\n2\tFox\t2\r\n");
  ASSERT_EQ(Keys(rows), (std::vector<std::string>{"1", "2"}));
  const TableRow* fox = rows.Find("2");
  ASSERT_NE(fox, nullptr);
  EXPECT_EQ(fox->at("Name"), "Fox");
  EXPECT_EQ(fox->at("Rank"), "2");  // the last cell loses its carriage return
  EXPECT_EQ(fox->count("Rank\r"), 0u);
  EXPECT_EQ(log.Count(ll::LogLevel::Error), 0);
}

// Line numbers show in the error lines; empty pieces between line feeds are not lines, blank
// lines are.
TEST_F(D2TableMgrTest, EmptyPiecesAreNotNumberedButBlankLinesAre) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"d\nId\tName\n1\ta\n\n\n1\tb\n", "line:4"},
      {"d\nId\tName\n1\ta\n   \n1\tb\n", "line:5"},
      {"d\nId\tName\n1\ta\n\r\n\t\n1\tb\n", "line:6"},
  };
  for (const Case& c : cases) {
    // Without this, an error line left by an earlier case could satisfy the check.
    log.Clear();
    TableRows rows = Parse(c.text);
    // One row remains because blank lines add none and the repeated key is dropped.
    EXPECT_EQ(rows.size(), 1u) << c.text;
    EXPECT_TRUE(log.Contains(ll::LogLevel::Error, c.expected)) << c.text;
  }
}

TEST_F(D2TableMgrTest, KeyOnlyRowIsReportedAsEmptyLineAndSkipped) {
  TableRows rows = Parse("d\nId\tName\tRank\n1\ta\t1\n7\n2\tb\t2\n");
  EXPECT_EQ(Keys(rows), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "这是一个空行,表:animal , 行:4"));
}

TEST_F(D2TableMgrTest, SingleColumnTableKeepsOneCellRows) {
  // A row of one cell is complete when the header has just one column, so the empty-line rule must
  // not fire here.
  TableRows rows = Parse("d\nId\n5\n6\n");
  EXPECT_EQ(Keys(rows), (std::vector<std::string>{"5", "6"}));
  EXPECT_EQ(log.Count(ll::LogLevel::Error), 0);
}

TEST_F(D2TableMgrTest, BlankHeaderLineMeansNoHeader) {
  // A header made only of a carriage return, or of spaces and a tab, has no column names. The
  // first text has two data lines, so a count of one error shows that the second is not reached.
  for (const char* text : {"d\n\r\n1\ta\n2\tb\n", "d\n \t \n1\ta\n"}) {
    log.Clear();
    TableRows rows = Parse(text);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "ParseTable fieldCnt null(fieldLine: 2), name: animal"));
    EXPECT_EQ(log.Count(ll::LogLevel::Error), 1) << "the parse stops at the first data line";
  }
}

TEST_F(D2TableMgrTest, NothingToParseGivesNoRowsAndNoErrors) {
  // In order: no text, no lines at all, no header line, and a header without data. None of these
  // counts as damage.
  for (const char* text : {"", "\n\n\n", "only a description", "d\nId\tName\n"}) {
    log.Clear();
    EXPECT_TRUE(Parse(text).empty()) << text;
    EXPECT_EQ(log.Count(ll::LogLevel::Error), 0) << text;
  }
  EXPECT_TRUE(D2TableMgr::LoadTable(nullptr, 2, 3).empty());
}

TEST_F(D2TableMgrTest, DuplicateFirstCellKeepsTheFirstRow) {
  TableRows rows = Parse("d\nId\tName\n3\tfirst\n3\tsecond\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.Find("3")->at("Name"), "first");
  // A hard assertion, because back() on an empty list would be undefined behaviour.
  ASSERT_EQ(log.Count(ll::LogLevel::Error), 1);
  const std::string& line = log.Entries().back().text;
  EXPECT_NE(line.find("already been added"), std::string::npos);
  EXPECT_NE(line.find("name:animal"), std::string::npos);
  EXPECT_NE(line.find("key:3"), std::string::npos);
  EXPECT_NE(line.find("line:4"), std::string::npos);
}

TEST_F(D2TableMgrTest, FirstCellIsTheKeyExactlyAsWritten) {
  // " 1" and "1" are different keys; the cell values themselves are trimmed.
  TableRows rows = Parse("d\nId\tName\n 1\ta \n1\tb\n01\tc\n");
  // Keys compare as text and not as numbers, so 01 is a third key beside 1.
  EXPECT_EQ(Keys(rows), (std::vector<std::string>{" 1", "1", "01"}));
  EXPECT_EQ(rows.Find(" 1")->at("Id"), "1");
  EXPECT_EQ(rows.Find(" 1")->at("Name"), "a");
}

TEST_F(D2TableMgrTest, ShortLongRowsAndRepeatedColumns) {
  // The header names four columns, two of them alike. Row 1 has three cells, so x and then y go to
  // Name and nothing is left for Rank. Row 2 has six cells, two more than the header.
  TableRows rows = Parse("d\nId\tName\tName\tRank\n1\tx\ty\n2\ta\tb\t3\textra\tmore\n");
  const TableRow* one = rows.Find("1");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->at("Name"), "y");  // the later column of the same name wins
  // The column is present with empty text, so at() does not throw for a short row.
  EXPECT_EQ(one->at("Rank"), "");   // missing cell
  const TableRow* two = rows.Find("2");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->size(), 3u);  // Id, Name, Rank: extra cells ignored
  EXPECT_EQ(two->at("Rank"), "3");
}

TEST_F(D2TableMgrTest, DescriptionLinesBeforeContentAreIgnored) {
  TableRows rows = D2TableMgr::LoadTableByText("t", "Id\tV\ncomment\tx\n1\ta\n", 1, 3);
  EXPECT_EQ(Keys(rows), (std::vector<std::string>{"1"}));
}

TEST_F(D2TableMgrTest, LoadTableNamesTheTableByItsShortName) {
  // The blank header forces an error line, which is how the test sees the name the loader passed
  // on: refdata/animal becomes animal.
  TextAsset asset{"refdata/animal", "d\n\r\n1\ta\n"};
  EXPECT_TRUE(D2TableMgr::LoadTable(&asset, 2, 3).empty());
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "name: animal"));
}

// Only what cannot be read is refused, each with a line: a NUL byte or an oversized cell
// refuses its row, an oversized file the table; a cell at the bound and a short row load.
TEST_F(D2TableMgrTest, NulBytesAndOversizedCellsOrFilesAreRefusedWithALine) {
  const std::string atBound(kMaxCellBytes, 'x');
  const std::string over(kMaxCellBytes + 1, 'x');
  const std::string huge(10u << 20, 'x');  // a 10 MB cell
  struct Case {
    std::string text;
    std::vector<std::string> keys;
    std::string line;  // a part of the line it gives
    ll::LogLevel level;
  } cases[] = {
      {std::string("d\nId\tName\n1\tRab\0bit\n2\tFox\n", 26),
       {"2"},
       "animal:3:2: the cell holds a NUL byte; the row is refused",
       ll::LogLevel::Error},
      {"d\nId\tName\n1\t" + over + "\n2\tFox\n",
       {"2"},
       "animal:3:2: the cell is 1025 bytes long, more than 1024; the row is refused",
       ll::LogLevel::Error},
      {"d\nId\tName\n1\t" + atBound + "\n", {"1"}, "", ll::LogLevel::Error},
      {"d\nId\t" + over + "\n1\tx\n", {}, "animal:2:2: the cell is 1025 bytes long", ll::LogLevel::Error},
      {"d\nId\tName\n1\t" + huge + "\n",
       {},
       "animal: the table is 10485773 bytes, more than 1048576; not loaded",
       ll::LogLevel::Error},
      {"d\nId\tName\tRank\n1\tRabbit\n",
       {"1"},
       "animal:3: 2 cells for 3 columns; the missing cells read empty",
       ll::LogLevel::Warning},
  };
  for (const Case& c : cases) {
    log.Clear();
    TableRows rows = Parse(c.text);
    EXPECT_EQ(Keys(rows), c.keys) << c.line;
    if (c.line.empty()) {
      EXPECT_EQ(log.Count(ll::LogLevel::Error) + log.Count(ll::LogLevel::Warning), 0);
      EXPECT_EQ(rows.Find("1")->at("Name").size(), kMaxCellBytes);
    } else {
      EXPECT_TRUE(log.Contains(c.level, c.line)) << c.line;
    }
  }
}

TEST_F(D2TableMgrTest, BinaryInputNeverCrashes) {
  static const char kNul[] = "d\0\nId\0\tName\n\0\0\0\t\xff\xfe\n\0\n";
  TableRows rows = Parse(std::string_view(kNul, sizeof kNul - 1));
  EXPECT_TRUE(rows.empty());  // a NUL in the header: the table is refused
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "animal:2:1: the cell holds a NUL byte; the header is refused"));
  // Random bytes, many sizes: every run ends with some rows or none, never out of bounds.
  ll::Random rng;
  rng.Seed(12345);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(static_cast<size_t>(rng.Range(0, 400)), '\0');
    for (char& c : bytes) {
      const int pick = rng.Range(0, 10);
      c = pick == 0 ? '\n' : pick == 1 ? '\t' : pick == 2 ? '\r' : static_cast<char>(rng.Range(0, 256));
    }
    TableRows r = Parse(bytes);
    for (const auto& [key, row] : r) EXPECT_LE(row.size(), bytes.size() + 1);
  }
}

TEST_F(D2TableMgrTest, TableNameDropsThePrefixAndLowersTheRest) {
  EXPECT_EQ(D2TableMgr::TableNameOf("RefAnimal"), "animal");
  EXPECT_EQ(D2TableMgr::TableNameOf("RefShop"), "shop");
  EXPECT_EQ(D2TableMgr::TableNameOf("Ref"), "");
}

// A row cache is handed rows the loader built: an empty one is a programmer error that stops a
// build with asserts on (a release build keeps the cache as it was). A key stored again keeps
// its first place and its address.
TEST(RefCacheTest, ARowStoredAgainKeepsItsPlaceAndAnEmptyRowAborts) {
  RefCache<int, std::string> cache;
  cache.Put(2, std::make_unique<std::string>("two"));
  cache.Put(1, std::make_unique<std::string>("one"));
  const std::string* two = cache.Find(2);
  cache.Put(2, std::make_unique<std::string>("zwei"));
  EXPECT_EQ(cache.Find(2), two);
  EXPECT_EQ(*two, "zwei");
  EXPECT_EQ(cache.begin()->first, 2);
  if (!LL_ASSERTS_ON) GTEST_SKIP() << "asserts are compiled out in this build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(cache.Put(3, nullptr), "assertion failed: obj");
}

}  // namespace
