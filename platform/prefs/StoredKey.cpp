/*
 * Keeps one process-wide catalogue of declared keys and checks stored entries against it. Find
 * resolves a name to a single key or to a family, whose "{}" stands for a varying part, and Check
 * builds on that to describe a wrong kind or an out-of-range value without changing the entry.
 * With fills in the pattern that Matches takes apart. The catalogue has no lock, so Add must not
 * overlap with other uses.
 */
#include "platform/prefs/StoredKey.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"

namespace ll {
namespace {

// Built on first use, so Add works even from static initializers in other files. Only pointers are
// kept: each StoredKey must outlive its use here.
std::vector<const StoredKey*>& Catalogue() {
  static std::vector<const StoredKey*> all;
  return all;
}

bool AllDigits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

const char* TypeWords(StoredType type) {
  switch (type) {
    case StoredType::Integer:
      return "a whole number";
    case StoredType::Bool:
      return "1 or 0";
    case StoredType::Float:
      return "a number";
    case StoredType::Text:
      return "text";
    case StoredType::Date:
      return "a date as text";
  }
  return "?";
}

}  // namespace

std::string StoredKey::With(std::string_view part) const {
  const size_t at = key.find("{}");
  if (at == std::string_view::npos) return std::string(key);
  std::string out(key.substr(0, at));
  out += part;
  out += key.substr(at + 2);
  return out;
}

bool StoredKey::Matches(std::string_view name) const {
  const size_t at = key.find("{}");
  if (at == std::string_view::npos) return name == key;
  const std::string_view head = key.substr(0, at), tail = key.substr(at + 2);
  // The part needs at least one character, and head and tail must not overlap: for "ab{}ba", the
  // name "aba" fits both ends but has 3 characters, and the subtraction below would wrap around.
  if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail)) return false;
  const std::string_view part = name.substr(head.size(), name.size() - head.size() - tail.size());
  if (parts.empty()) return AllDigits(part);
  for (std::string_view p : parts)
    if (p == part) return true;
  return false;
}

void StoredKeys::Add(std::initializer_list<const StoredKey*> keys) {
  for (const StoredKey* k : keys) Catalogue().push_back(k);
}

const std::vector<const StoredKey*>& StoredKeys::All() { return Catalogue(); }

const StoredKey* StoredKeys::Find(std::string_view name) {
  // A single key before a family it also fits ("BestScore" is a task progress key too).
  const StoredKey* family = nullptr;
  for (const StoredKey* k : Catalogue()) {
    if (!k->Matches(name)) continue;
    if (!k->IsFamily()) return k;
    // Where families overlap, the first one added wins.
    if (!family) family = k;
  }
  return family;
}

std::string StoredKeys::Check(const PrefEntry& entry) {
  const StoredKey* k = Find(entry.key);
  if (!k) return {};  // a key outside the catalogue is not checked
  if (entry.kind != k->Kind()) {
    return Format("stored value {0} holds {1} \"{2}\" where the game keeps {3}; it reads as its default", entry.key,
                  PrefKindName(entry.kind), entry.value, TypeWords(k->type));
  }
  if (entry.kind == PrefKind::Text) return {};
  double v = 0;
  if (entry.kind == PrefKind::Int) {
    const std::optional<int64_t> i = ParseInt64(entry.value);
    if (!i) return {};
    v = static_cast<double>(*i);
  } else {
    const std::optional<float> f = ParseFloat(entry.value);
    // NaN is caught here because it fails both comparisons below and would be reported as out of
    // range.
    if (!f || std::isnan(*f)) return Format("stored value {0} is not a number ({1})", entry.key, entry.value);
    v = static_cast<double>(*f);
  }
  // Both bounds are inclusive: with a range of 0 to 10, 10 passes and 11 is reported.
  if (v >= k->min && v <= k->max) return {};
  auto end = [&](double e) {
    return k->type == StoredType::Float ? ToText(static_cast<float>(e)) : ToText(static_cast<int64_t>(e));
  };
  return Format("stored value {0}={1} is outside its range {2} to {3}; kept as it is", entry.key, entry.value,
                end(k->min), end(k->max));
}

std::vector<std::string> StoredKeys::ExampleKeys() {
  std::vector<std::string> out;
  for (const StoredKey* k : Catalogue()) {
    if (!k->IsFamily()) {
      out.emplace_back(k->key);
    } else if (k->parts.empty()) {
      // Any digits fit a family without listed parts, so "1" is enough as a sample.
      out.push_back(k->With("1"));
    } else {
      for (std::string_view p : k->parts) out.push_back(k->With(p));
    }
  }
  // A key that a single declaration and a family both give ("BestScore") once.
  std::vector<std::string> unique;
  // Keeps the first occurrence, so the result stays in catalogue order.
  for (std::string& key : out)
    if (std::find(unique.begin(), unique.end(), key) == unique.end()) unique.push_back(std::move(key));
  return unique;
}

}  // namespace ll
