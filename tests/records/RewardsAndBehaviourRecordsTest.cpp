// The rewards record is saved once, when it is first created, and only loaded after that; the
// behaviour record is never read or written.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RecordsTestFixture.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBehaviourDataController.h"
#include "records/RewardsCloudSaveDataController.h"
#include "server/CloudSaveFunctions.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

class RewardsAndBehaviourRecordsTest : public RecordsFixture {
 protected:
  // Counts the saves of each record on the embedded service.
  void CountSaves() {
    cloud::CloudServices::SetFunctionInstaller([this](cloud::FunctionRegistry& registry) {
      InstallAll(registry);
      registry.Register("SaveObjectData", [this](cloud::FunctionContext& ctx, const engine::Json& args) {
        ++Saves[args.value("SaveDataKey", std::string())];
        return CloudSaveFunctions::SaveObjectData(ctx, args);
      });
    });
  }
  std::map<std::string, int> Saves;
};

TEST_F(RewardsAndBehaviourRecordsTest, TheRewardsRecordIsSavedOnceAndTheBehaviourRecordNever) {
  struct Load {
    const char* Name;
    int RewardsSaves;  // saves of the rewards record by this load
  };
  const Load loads[] = {{"first load: created and saved", 1}, {"second load: found and loaded", 0}};
  for (const Load& load : loads) {
    SCOPED_TRACE(load.Name);
    if (load.RewardsSaves == 0)
      RestartApp();
    else
      BuildServices();
    Saves.clear();
    CountSaves();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
    engine::Engine::StepFrames(30);
    EXPECT_EQ(Saves[CloudDataConstants::CS_PlayerRewardsData], load.RewardsSaves);
    EXPECT_EQ(Saves[CloudDataConstants::CS_PlayerBehaviourData], 0);
    const PlayerRewardsData& rewards = Hub().RewardsDataController->RewardsData.Data;
    EXPECT_FALSE(rewards.Boxes || rewards.Chests || rewards.LuckBoxes || rewards.LuckChests) << "four absent texts";
    EXPECT_FALSE(Hub().BehaviourDataController->BehaviourData.Data.Stats.has_value()) << "never initialised";
    EXPECT_FALSE(StoredRecords().count(CloudDataConstants::CS_PlayerBehaviourData));
  }
  // Setting the boxes text raises the basic record's event and saves nothing.
  int basicEvents = 0;
  auto sub = CloudSaveController::OnBasicCloudDataUpdated.Subscribe([&] { ++basicEvents; });
  Saves.clear();
  Hub().RewardsDataController->SetRewardsData("box-1");
  engine::Engine::StepFrames(10);
  EXPECT_EQ(basicEvents, 1);
  EXPECT_EQ(Hub().RewardsDataController->GetRewardsData(), "box-1");
  EXPECT_EQ(Saves[CloudDataConstants::CS_PlayerRewardsData], 0);
}

}  // namespace
