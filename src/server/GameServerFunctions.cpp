/*
 * Gathers the registration of the game's server functions in one list and hooks that list into the
 * in-process cloud service. UseWithCloudServices hands Install over as a callback, along with a
 * starter that resends pending transfers, so it has to run before the service that should use them
 * is created.
 */
#include "server/GameServerFunctions.h"

#include "platform/cloud/CloudServices.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/cloud/LocalCloudService.h"
#include "server/BankFunctions.h"
#include "server/ClaimFunctions.h"
#include "server/CloudSaveFunctions.h"
#include "server/DeveloperFunctions.h"
#include "server/HeroFunctions.h"
#include "server/LeaderboardFunctions.h"
#include "server/MatchRewardFunctions.h"
#include "server/PlayerProofFunctions.h"
#include "server/RefreshTimeFunctions.h"
#include "server/RewardGrantFunctions.h"
#include "server/ServerFacts.h"
#include "server/ShopFunctions.h"
#include "server/TutorialFunctions.h"
#include "server/WalletFunctions.h"
#include "server/WheelFunctions.h"

// Each group adds its own functions to the same registry. A new group needs its Register call here
// to reach both the embedded service and cloud-server.
void GameServerFunctions::Install(cloud::FunctionRegistry& registry) {
  CloudSaveFunctions::Register(registry);
  RefreshTimeFunctions::Register(registry);
  BankFunctions::Register(registry);
  ClaimFunctions::Register(registry);
  ServerFacts::Register(registry);
  MatchRewardFunctions::Register(registry);
  WalletFunctions::Register(registry);
  PlayerProofFunctions::Register(registry);
  ShopFunctions::Register(registry);
  DeveloperFunctions::Register(registry);
  HeroFunctions::Register(registry);
  TutorialFunctions::Register(registry);
  RewardGrantFunctions::Register(registry);
  WheelFunctions::Register(registry);
  LeaderboardFunctions::Register(registry);
}

void GameServerFunctions::UseWithCloudServices() {
  // In process, a match's length is its game time, which a headless run may scale up.
  ServerFacts::UseEngineGameTime(true);
  cloud::CloudServices::SetFunctionInstaller(Install);
  // Transfers a stop left without the exchange's answer go again at the service's start.
  cloud::CloudServices::SetServiceStarter([](cloud::LocalCloudService& service) {
    // The background work gets the service as its own argument, so the lambda holds no reference
    // to the starter's parameter.
    service.RunInBackground([](cloud::LocalCloudService& s) { WalletFunctions::ResendPendingTransfers(s); });
  });
}
