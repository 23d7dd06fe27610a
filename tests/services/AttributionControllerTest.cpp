// Attribution: plain milestone events, the first-trade revenue once per device, and one revenue
// event per completed transfer that was not reported yet, sent at the end of the frame.
#include <gtest/gtest.h>

#include "platform/sdk/Attribution.h"
#include "records/CloudDataConstants.h"
#include "records/ImpactCloudSaveDataController.h"
#include "records/PlayerPrefsManager.h"
#include "records/TransectionHistoryCloudSaveController.h"
#include "server/CloudSaveFunctions.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"
#include "tests/records/RecordsTestFixture.h"

namespace {

using GromvarConstants::CloudDataConstants;

// Checks what AttributionController hands to the attribution SDK, read back from the SDK's own
// event list. Reporting has two steps: when the cloud data is loaded, the controller marks the
// first trade or the transfer as reported at once, and the revenue event follows with the next
// engine step. The tests therefore look at the mark before stepping and at the events after it.
// Transfer rows are built here, where status 0 stands for a completed transfer, and put straight
// into the live history.
CS_PlayerTransectionsData Row(int status, float withdrawn, const char* id, bool reported) {
  CS_PlayerTransectionsData row;
  row.S = status;
  row.W = withdrawn;
  row.R = id;
  row.E = reported;
  return row;
}

class AttributionControllerTest : public recordstest::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    // Registered after the standard functions so that this wrapper handles SaveObjectData. It
    // counts saves of the transaction history and passes every call on, so saving still works as
    // usual.
    cloud::CloudServices::SetFunctionInstaller([this](cloud::FunctionRegistry& r) {
      recordstest::InstallAll(r);
      r.Register("SaveObjectData", [this](cloud::FunctionContext& ctx, const engine::Json& args) {
        if (args.value("SaveDataKey", std::string()) == CloudDataConstants::CS_PlayerTransactionData) ++HistorySaves;
        return CloudSaveFunctions::SaveObjectData(ctx, args);
      });
    });
    // Added before the start-up, so the controller is already there when the records finish
    // loading.
    Attribution = _objects->AddComponent<AttributionController>();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
    // Saves made during start-up are drained first and then forgotten; the tests count their own
    // saves from zero.
    HistorySaves = 0;
  }
  std::vector<sdk::AttributionEvent> Revenue(const std::string& token) {
    std::vector<sdk::AttributionEvent> out;
    for (auto& e : sdk::Attribution::Events())
      if (e.Token == token) out.push_back(e);
    return out;
  }
  // Returns a reference into the live record, so a test's assignment is what the controller reads
  // and its marks can be seen here.
  std::vector<CS_PlayerTransectionsData>& Rows() {
    return Hub().TransactionHistoryDataController->TransactionData.Data.Transactions;
  }

  AttributionController* Attribution = nullptr;
  int HistorySaves = 0;
};

TEST_F(AttributionControllerTest, StartsTheSdkAndSendsMilestones) {
  EXPECT_TRUE(sdk::Attribution::IsStarted());
  EXPECT_EQ(sdk::Attribution::Environment(), "production");
  Attribution->SendAttributionEvent(AttributionConstants::google_sign_in_achieved);
  ASSERT_FALSE(sdk::Attribution::Events().empty());
  EXPECT_EQ(sdk::Attribution::Events().back().Token, AttributionConstants::google_sign_in_achieved);
  // A milestone has no revenue at all, which differs from a revenue of 0.
  EXPECT_FALSE(sdk::Attribution::Events().back().Revenue.has_value());
}

TEST_F(AttributionControllerTest, FirstTradeIsReportedOncePerDevice) {
  Hub().ImpactDataController->ImpactData.Data.IsFirstTransferComplete = true;
  CloudSaveController::OnCloudSaveDataLoaded.Raise();
  EXPECT_TRUE(Revenue(AttributionConstants::Attribution_FirstTrade).empty());  // waits for the end of the frame
  // The mark is stored before the event goes out, so another load within the same frame finds it
  // set and does not queue a second event.
  EXPECT_EQ(PlayerPrefsManager::GetIntPlayerData(AttributionController::FirstTradeSentPref), 1);
  engine::Engine::Step();
  auto sent = Revenue(AttributionConstants::Attribution_FirstTrade);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_DOUBLE_EQ(*sent[0].Revenue, 15);
  EXPECT_EQ(sent[0].Currency, "USD");
  EXPECT_EQ(sent[0].TransactionId, CloudAuthManager::CurrentPlayerId() + "FirstTrade");

  // The first transfer is still complete, so the stored mark is what holds back a second event.
  CloudSaveController::OnCloudSaveDataLoaded.Raise();
  engine::Engine::StepFrames(3);
  EXPECT_EQ(Revenue(AttributionConstants::Attribution_FirstTrade).size(), 1u);
}

TEST_F(AttributionControllerTest, NoFirstTradeBeforeTheFirstTransferCompleted) {
  CloudSaveController::OnCloudSaveDataLoaded.Raise();
  engine::Engine::StepFrames(2);
  EXPECT_TRUE(Revenue(AttributionConstants::Attribution_FirstTrade).empty());
  // The mark stays unset, which leaves the report open for a later load once the transfer has
  // completed.
  EXPECT_EQ(PlayerPrefsManager::GetIntPlayerData(AttributionController::FirstTradeSentPref), 0);
}

TEST_F(AttributionControllerTest, CompletedTransfersAreReportedOnceAndTheHistorySavedOnce) {
  // One row for each outcome: tx-a is completed and unreported and must be sent, tx-b has status 1
  // and must stay unmarked, and tx-c is completed but already reported.
  Rows() = {Row(0, 5.5f, "tx-a", false), Row(1, 2.0f, "tx-b", false), Row(0, 3.0f, "tx-c", true)};
  Attribution->CloudSaveDataReady();
  EXPECT_TRUE(Rows()[0].E);
  EXPECT_FALSE(Rows()[1].E);
  engine::Engine::Step();
  auto sent = Revenue(AttributionConstants::Attribution_TransferUSD);
  ASSERT_EQ(sent.size(), 1u);
  // A withdrawal counts as negative revenue: 5.5 withdrawn is reported as -5.5.
  EXPECT_DOUBLE_EQ(*sent[0].Revenue, -5.5);
  EXPECT_EQ(sent[0].Currency, "USD");
  EXPECT_EQ(sent[0].TransactionId, "tx-a");
  ASSERT_TRUE(DrainSaves());
  EXPECT_EQ(HistorySaves, 1);

  // Nothing left to report: nothing sent, nothing saved.
  Attribution->CloudSaveDataReady();
  engine::Engine::StepFrames(2);
  ASSERT_TRUE(DrainSaves());
  EXPECT_EQ(Revenue(AttributionConstants::Attribution_TransferUSD).size(), 1u);
  EXPECT_EQ(HistorySaves, 1);
}

}  // namespace
