/*
 * Holds the storage for the static hooks that the header's inline getters test before each call.
 * The function objects start out empty and the graph pointer null, so a getter falls back to its
 * default until something is assigned.
 */
#include "common/GameContext.h"

std::function<Enums::GameMode()> GameContext::CurrentGameModeReader;
std::function<int()> GameContext::TotalPlayedMatchCountReader;
std::function<std::optional<int>()> GameContext::RemainingMatchSecondsReader;
std::function<int()> GameContext::ActiveSeasonIdReader;
std::function<net::PlayerRef()> GameContext::LocalPlayerAuthorityReader;
std::function<int(const std::string&)> GameContext::LayerFromNameReader;
std::function<AccountInfo()> GameContext::AccountReader;
std::function<engine::Task<std::string>()> GameContext::ServerTimeReader;
IPathGraphQuery* GameContext::PathGraph = nullptr;

void GameContext::Reset() {
  CurrentGameModeReader = nullptr;
  TotalPlayedMatchCountReader = nullptr;
  RemainingMatchSecondsReader = nullptr;
  ActiveSeasonIdReader = nullptr;
  LocalPlayerAuthorityReader = nullptr;
  LayerFromNameReader = nullptr;
  AccountReader = nullptr;
  ServerTimeReader = nullptr;
  // Only the pointer is dropped; the graph object is not deleted here.
  PathGraph = nullptr;
}
