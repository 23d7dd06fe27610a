// The dollar reset notice: opened by the reset rule's request, animated once however often it is
// opened, hidden once its closing animation ends.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "records/USDCloudSaveController.h"
#include "wallet/USDResetInfoPanel.h"

namespace {

class USDResetInfoPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
  static void Run(double seconds) { engine::Engine::StepSeconds(seconds); }
};

TEST_F(USDResetInfoPanelTest, OpensOnceOnTheRulesRequestAndHidesAfterClosing) {
  USDResetInfoPanel* panel = USDResetInfoPanel::CreateDefault();
  ASSERT_EQ(USDResetInfoPanel::Instance(), panel);
  EXPECT_FALSE(panel->IsShown());
  USDCloudSaveController::OnUSDResetNoticeRequested.Raise();
  panel->Open();
  EXPECT_TRUE(panel->IsShown());
  EXPECT_TRUE(panel->IsActive());
  EXPECT_EQ(panel->OpenAnimations(), 1) << "opening while open does nothing";
  Run(0.5);
  panel->Close();
  EXPECT_FALSE(panel->IsActive());
  EXPECT_TRUE(panel->IsShown()) << "hidden only when the closing animation ends";
  panel->Close();
  Run(0.5);
  EXPECT_FALSE(panel->IsShown());
  panel->Open();
  EXPECT_EQ(panel->OpenAnimations(), 2);
}

}  // namespace
