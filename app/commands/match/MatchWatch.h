#pragma once
// What `game match` prints beyond its core: each subsystem adds a watch in its own file here
// (app/commands/match/<Name>Watch.cpp) and registers it with MATCH_WATCH. A watch may take
// options, subscribe to the match's events before the match is created, look at each frame while
// the match runs, act once the match has ended, and print its own section of the report.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameCommand.h"
#include "common/Enums.h"
#include "platform/engine/Event.h"

class GameManager;
class MainApp;

// The match's event log: lines stamped with the game time, printed once the match is left.
class MatchLog {
 public:
  void Add(const std::string& text);
  void Print() const;
  const std::vector<std::string>& Lines() const { return _lines; }

 private:
  std::vector<std::string> _lines;
};

// What every watch may read of the run.
struct MatchRun {
  MatchLog& Log;
  Enums::GameMode Mode = Enums::GameMode::Hunt;
  uint64_t Seed = 1;
  bool Verbose = false;
  bool Started = false;  // the match's OnGameStarted was raised
  bool Ended = false;    // the match's OnGameEnded was raised
  MainApp* App = nullptr;
  GameManager* Game = nullptr;  // set once the match started
  bool StopRequested = false;   // a watch has seen what it waited for: leave the match now
  int ExitCode = -1;            // a watch's verdict on the run (-1: the command's own)
};

class MatchWatch {
 public:
  virtual ~MatchWatch() = default;
  // The watch's own options, added to `game match`'s table (its usage and its parsing).
  virtual void Options(OptionTable& /*table*/) {}
  // Before the match is created: subscribe to the events to log.
  virtual void Subscribe(MatchRun& /*run*/, engine::Subscriptions& /*subs*/) {}
  // Once the match has started.
  virtual void Started(MatchRun& /*run*/) {}
  // Every frame from the match's creation while it runs (and until its end banner closed).
  virtual void Frame(MatchRun& /*run*/) {}
  // The match ended and its banner closed; the match's objects are still there.
  virtual void Ended(MatchRun& /*run*/) {}
  // After the match was left: the watch's section of the report.
  virtual void Report(MatchRun& /*run*/) {}
};

class MatchWatches {
 public:
  using Factory = std::unique_ptr<MatchWatch> (*)();
  // Watches run and print in the order of their rank, then name.
  static bool Register(const char* name, int rank, Factory make);
  static std::vector<std::unique_ptr<MatchWatch>> CreateAll();
};

#define MATCH_WATCH_CAT2(a, b) a##b
#define MATCH_WATCH_CAT(a, b) MATCH_WATCH_CAT2(a, b)
// MATCH_WATCH("spawning", 10, SpawningWatch): rank orders the watches' sections.
#define MATCH_WATCH(name, rank, Type)                        \
  static const bool MATCH_WATCH_CAT(_matchWatch, __LINE__) = \
      MatchWatches::Register(name, rank, []() -> std::unique_ptr<MatchWatch> { return std::make_unique<Type>(); })
