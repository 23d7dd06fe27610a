#pragma once
// What the shared rules read from other subsystems (the match mode, the played-match count, the match
// clock, the active season, sign-in and server time, the physics layer of walls, the path graph).
// Each owner installs its reader at start-up; until then the defaults below answer. Reset() puts the
// defaults back (tests).
#include <functional>
#include <optional>
#include <string>

#include "common/Enums.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Math.h"
#include "platform/engine/Task.h"
#include "platform/net/PlayerRef.h"

// The path graph as the reachability check needs it (the navigation layer implements it).
class IPathGraphQuery {
 public:
  virtual ~IPathGraphQuery() = default;
  // The connected area of the graph node nearest to the point; none when the graph has no node.
  virtual std::optional<int> NearestNodeArea(const engine::Vector3& point) = 0;
  // The nearest point of the graph to `point` among the nodes of `area`; none when there is none.
  virtual std::optional<engine::Vector3> NearestPointInArea(const engine::Vector3& point, int area) = 0;
};

// The signed-in account as the account-age checks need it.
struct AccountInfo {
  bool HasPlayerInfo = false;  // the sign-in manager and its player information exist
  std::optional<engine::DateTime> CreatedAt;
};

class GameContext {
 public:
  // Default: None (no match mode chosen).
  static std::function<Enums::GameMode()> CurrentGameModeReader;
  // Default: 0.
  static std::function<int()> TotalPlayedMatchCountReader;
  // Seconds left on the match clock; default: no clock.
  static std::function<std::optional<int>()> RemainingMatchSecondsReader;
  // Active season id of remote configuration; default: 0.
  static std::function<int()> ActiveSeasonIdReader;
  // Participant whose hero times the sight rays; default: none.
  static std::function<net::PlayerRef()> LocalPlayerAuthorityReader;
  // Physics layer index of a layer name; default: -1 (unknown).
  static std::function<int(const std::string&)> LayerFromNameReader;
  // Default: no sign-in information.
  static std::function<AccountInfo()> AccountReader;
  // The server's time text; default: none (local UTC is used).
  static std::function<engine::Task<std::string>()> ServerTimeReader;
  // Default: none (nothing is reachable).
  static IPathGraphQuery* PathGraph;

  static Enums::GameMode CurrentGameMode() {
    return CurrentGameModeReader ? CurrentGameModeReader() : Enums::GameMode::None;
  }
  static int TotalPlayedMatchCount() { return TotalPlayedMatchCountReader ? TotalPlayedMatchCountReader() : 0; }
  static std::optional<int> RemainingMatchSeconds() {
    return RemainingMatchSecondsReader ? RemainingMatchSecondsReader() : std::nullopt;
  }
  static int ActiveSeasonId() { return ActiveSeasonIdReader ? ActiveSeasonIdReader() : 0; }
  static net::PlayerRef LocalPlayerAuthority() {
    return LocalPlayerAuthorityReader ? LocalPlayerAuthorityReader() : net::PlayerRef::None();
  }
  static int LayerFromName(const std::string& name) { return LayerFromNameReader ? LayerFromNameReader(name) : -1; }
  static AccountInfo Account() { return AccountReader ? AccountReader() : AccountInfo{}; }

  static void Reset();
};
