/*
 * Connects the game's server functions to a function registry. One call passes the registry to
 * each function group in turn; the other gives that call to the in-process cloud services as their
 * installer, after switching match facts to engine game time.
 */
#include "services/server/GameServerFunctions.h"

#include "platform/cloud/CloudServices.h"
#include "platform/cloud/FunctionRegistry.h"
#include "services/server/BankFunctions.h"
#include "services/server/ClaimFunctions.h"
#include "services/server/CloudSaveFunctions.h"
#include "services/server/MatchRewardFunctions.h"
#include "services/server/PlayerProofFunctions.h"
#include "services/server/RefreshTimeFunctions.h"
#include "services/server/ServerFacts.h"
#include "services/server/WalletFunctions.h"

void GameServerFunctions::Install(cloud::FunctionRegistry& registry) {
  CloudSaveFunctions::Register(registry);
  RefreshTimeFunctions::Register(registry);
  BankFunctions::Register(registry);
  ClaimFunctions::Register(registry);
  ServerFacts::Register(registry);
  MatchRewardFunctions::Register(registry);
  WalletFunctions::Register(registry);
  PlayerProofFunctions::Register(registry);
}

void GameServerFunctions::UseWithCloudServices() {
  // In process, a match's length is its game time, which a headless run may scale up.
  ServerFacts::UseEngineGameTime(true);
  // Passes Install itself, uncalled: the groups are registered when it is run with a registry.
  cloud::CloudServices::SetFunctionInstaller(Install);
}
