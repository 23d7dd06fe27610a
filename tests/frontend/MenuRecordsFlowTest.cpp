// The profile's rename and the mode choice in the built menu: the views raise their requests, the
// flow saves the records (the name by the one name rule, the mode only when it changes), and the
// views show the answer.
#include <string>

#include "../match/MatchFixture.h"
#include "frontend/BottomBarControl.h"
#include "frontend/ChangeMode.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/MenuRecordsFlow.h"
#include "frontend/Profile.h"
#include "match/MainApp.h"
#include "platform/engine/InputField.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"

namespace matchtest {
namespace {

class MenuRecordsFlowTest : public MatchFixture {
 protected:
  bool Ready() {
    BottomBarControl* bar = BottomBarControl::Instance();
    return RunUntil([bar] { return bar && bar->IsReady() && bar->ActiveIndex() >= 0; }, 2);
  }
  CloudSaveController& Hub() { return *CloudSaveController::Instance(); }
};

TEST_F(MenuRecordsFlowTest, ARenameIsSavedByTheFlowAndShownByTheProfile) {
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  Profile* profile = engine::FindObjectOfType<Profile>();
  ASSERT_TRUE(profile && profile->GetParts().NameInput);
  MainMenuUIManager::Instance()->OpenPanelByName(Profile::UIStateName, nullptr);
  ASSERT_TRUE(profile->GetView().IsOpen);
  int answers = 0;
  engine::Subscription sub = MenuRequests::OnNameSaved.Subscribe([&](const std::string&) { ++answers; });
  const struct {
    const char* Typed;
    const char* Kept;
  } rows[] = {{"Ann", "Ann"}, {"<i>Bo</i>", "Bo"}, {"", "Bo"}, {"  Cy  ", "Cy"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Typed);
    const int before = answers;
    ASSERT_TRUE(profile->GetParts().NameInput->Submit(row.Typed));
    EXPECT_EQ(answers, before + 1);
    EXPECT_EQ(Hub().PlayerBasicDataController->GetPlayerBasicData(), row.Kept);
    EXPECT_EQ(profile->GetView().Name, row.Kept);
    ASSERT_TRUE(Pump([this] { return Hub().PendingSaveCount() == 0; }));
  }
}

TEST_F(MenuRecordsFlowTest, APressedModeIsStoredByTheFlowOnlyWhenItChanges) {
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  ChangeMode* choice = ChangeMode::Instance();
  ASSERT_NE(choice, nullptr);
  PlayerProgressCloudSaveDataController& progress = *Hub().PlayerProgressDataController;
  progress.SetPlayerProgressData(Enums::PlayerSavedDataType::SelectedMode, static_cast<int>(Enums::GameMode::Coop));
  int hunt = -1;
  for (size_t i = 0; i < choice->GetView().Buttons.size(); ++i)
    if (choice->GetView().Buttons[i].Mode == Enums::GameMode::Hunt) hunt = static_cast<int>(i);
  ASSERT_GE(hunt, 0);
  int stored = 0;
  engine::Subscription sub = MenuRequests::OnModeChosen.Subscribe([&](Enums::GameMode) { ++stored; });
  choice->ModeButtonPressed(hunt);
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(progress.GetActiveSelectedMode(), Enums::GameMode::Hunt);
  EXPECT_EQ(MainApp::Instance()->CurrentGameMode(), Enums::GameMode::Hunt);
  // The same mode again asks the flow, which leaves the record as it is.
  MenuRecordsFlow::StoreMode(Enums::GameMode::Hunt);
  EXPECT_EQ(progress.GetActiveSelectedMode(), Enums::GameMode::Hunt);
}

}  // namespace
}  // namespace matchtest
