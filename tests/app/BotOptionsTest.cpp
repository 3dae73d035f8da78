// The bot's and the recorder's options: their values, and the combinations that cannot be.
#include <gtest/gtest.h>

#include <vector>

#include "app/Options.h"

using namespace ll::app;

namespace {
ParseResult Parse(std::vector<const char*> words) {
  words.insert(words.begin(), "lassoland");
  return ParseCommandLine(static_cast<int>(words.size()), words.data());
}
}  // namespace

TEST(BotOptions, ValuesAreTaken) {
  auto r = Parse({"--headless", "--bot", "--bot-seed", "-4", "--bot-log", "b.csv", "--record", "r.txt"});
  ASSERT_TRUE(r.options) << r.output;
  EXPECT_TRUE(r.options->bot);
  EXPECT_EQ(static_cast<int64_t>(r.options->botSeed), -4);
  EXPECT_EQ(r.options->botLog, "b.csv");
  EXPECT_EQ(r.options->record, "r.txt");
  auto plain = Parse({"--headless"});
  ASSERT_TRUE(plain.options);
  EXPECT_FALSE(plain.options->bot);
  EXPECT_EQ(plain.options->botSeed, 1u);
  EXPECT_TRUE(plain.options->record.empty());
}

TEST(BotOptions, BadValuesAndCombinationsAreRefused) {
  for (const std::vector<const char*>& words : std::vector<std::vector<const char*>>{
           {"--bot-seed", "many"},
           {"--bot-seed"},
           {"--record", ""},
           {"--bot-log", ""},
           {"--bot", "--input", "play.txt"},  // two pointers
           {"--bot-log", "b.csv"},            // a log of no bot
       }) {
    auto r = Parse(words);
    EXPECT_FALSE(r.options) << words[0];
    EXPECT_EQ(r.exitCode, 2) << words[0];
    EXPECT_TRUE(r.toStderr);
  }
  // Recording a scripted or a played game is fine.
  EXPECT_TRUE(Parse({"--headless", "--input", "play.txt", "--record", "again.txt"}).options);
}
