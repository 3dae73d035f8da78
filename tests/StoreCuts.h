// Store cuts: what a game leaves in its store file when saving stops at some commit and the
// game is then killed. Tests arm ll::PrefsFaults so that every commit from the Nth on fails,
// run one step of the game, and read the file the way the next start would (a copy of the
// store file and its log, opened), to show that the step lands whole or not at all.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "tests/platform/prefs/PrefsTestUtil.h"

namespace ll::test {

// Key to value text.
using StoreState = std::map<std::string, std::string>;

// The values of the current store as the game sees them (waiting ones included).
inline StoreState GameView() {
  StoreState s;
  for (const PrefEntry& e : Prefs::Current().Dump()) s[e.key] = e.value;
  return s;
}

// What a game started now would read from `file` (a copy of it and its log, opened), while the
// game that writes it keeps it open.
inline StoreState FileView(const std::string& file) {
  const std::string copy = file + ".killed";
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy + suffix, ec);
  std::filesystem::copy_file(file, copy, ec);
  if (std::filesystem::exists(file + "-wal")) std::filesystem::copy_file(file + "-wal", copy + "-wal", ec);
  StoreState s;
  OpenResult r = PrefsStore::Open(copy);
  EXPECT_TRUE(r.ok) << r.message;
  if (r.ok) {
    for (const PrefEntry& e : r.store->Dump()) s[e.key] = e.value;
    r.store->Close();
  }
  for (const char* suffix : {"", "-wal", "-shm", "-wal.done"}) std::filesystem::remove(copy + suffix, ec);
  return s;
}

// The entries of `s` for `keys` ("<absent>" for a missing one).
inline StoreState Only(const StoreState& s, const std::vector<std::string>& keys) {
  StoreState out;
  for (const std::string& k : keys) {
    auto it = s.find(k);
    out[k] = it == s.end() ? "<absent>" : it->second;
  }
  return out;
}

// The keys whose value differs between `a` and `b` (present in one only too).
inline std::vector<std::string> Changed(const StoreState& a, const StoreState& b) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : a)
    if (auto it = b.find(k); it == b.end() || it->second != v) keys.push_back(k);
  for (const auto& [k, v] : b)
    if (!a.count(k)) keys.push_back(k);
  return keys;
}

// Runs `step` with every commit from the `failFrom`th on failing, then checks that the file
// holds every key the step changed either as before it or as after it, never a mix.
template <typename Step>
void ExpectTheStepLandsWhole(const std::string& file, uint64_t failFrom, Step step) {
  ASSERT_EQ(Prefs::Current().WriteStatus().unsaved, 0u) << "the store is written before the step";
  const StoreState before = FileView(file);
  PrefsFaults::Arm(failFrom);
  step();
  const StoreState killed = FileView(file);
  const StoreState after = GameView();
  const uint64_t commits = PrefsFaults::Counted();
  PrefsFaults::Disarm();
  const std::vector<std::string> keys = Changed(before, after);
  ASSERT_FALSE(keys.empty()) << "the step changed nothing";
  const StoreState got = Only(killed, keys);
  EXPECT_TRUE(got == Only(before, keys) || got == Only(after, keys))
      << "saving stopped at commit " << failFrom << " of " << commits << ": torn";
  // A cut past the step's commits leaves all of it; at its first commit, none of it.
  if (failFrom > commits) {
    EXPECT_EQ(got, Only(after, keys));
  }
  if (failFrom == 1) {
    EXPECT_EQ(got, Only(before, keys));
  }
}

}  // namespace ll::test
