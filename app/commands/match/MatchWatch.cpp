/*
 * Stamps and prints the match's log lines, and keeps the registry that turns MATCH_WATCH
 * registrations into a new set of watches on each CreateAll call.
 */
#include "MatchWatch.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "platform/engine/Time.h"

void MatchLog::Add(const std::string& text) {
  _lines.push_back(fmt::format("  [{:8.2f} s] {}", engine::Time::GameTime(), text));
}

void MatchLog::Print() const {
  for (const auto& l : _lines) std::printf("%s\n", l.c_str());
}

namespace {
struct Entry {
  std::string Name;
  int Rank = 0;
  MatchWatches::Factory Make = nullptr;
};
// Function-local: registrations run during static initialisation, in any order of files.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
// Sorts a copy: "fight" (36) comes before "hud" (50), and equal ranks go by name, so "enemy-test"
// precedes "results" at 90.
std::vector<Entry> Sorted() {
  std::vector<Entry> all = Entries();
  std::stable_sort(all.begin(), all.end(),
                   [](const Entry& a, const Entry& b) { return a.Rank != b.Rank ? a.Rank < b.Rank : a.Name < b.Name; });
  return all;
}
}  // namespace

bool MatchWatches::Register(const char* name, int rank, Factory make) {
  Entries().push_back({name, rank, make});
  // Gives the macro's static bool a value; initialising it is what runs the registration.
  return true;
}

std::vector<std::unique_ptr<MatchWatch>> MatchWatches::CreateAll() {
  std::vector<std::unique_ptr<MatchWatch>> out;
  for (const Entry& e : Sorted()) out.push_back(e.Make());
  return out;
}
