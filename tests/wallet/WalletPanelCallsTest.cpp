// The wallet's views ask and the wallet's flow calls: each press below reaches the service through
// the session's WalletFlow, and with no flow the view raises its request and the service hears
// nothing from it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../records/RecordsTestFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "services/CloudCodeManager.h"
#include "tests/support/TestNames.h"
#include "wallet/CashRallyManager.h"
#include "wallet/CloudWalletController.h"
#include "wallet/CorvaniIDVerificationPanel.h"
#include "wallet/MicroTaskController.h"
#include "wallet/MicroTaskTimeController.h"
#include "wallet/WalletFlow.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletStartup.h"

using namespace recordstest;

namespace {

class WalletPanelCallsTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    _objects->AddComponent<CloudWalletController>();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    WalletStartup::CreateAppObjects();
    _subs += CloudCodeManager::OnFunctionAnswered.Subscribe(
        [this](const std::string& function, const CloudCodeManager::CallResult&) { ++Calls[function]; });
  }
  // Frames enough for any call a press started to be answered.
  void Settle() {
    (void)PumpUntil([] { return false; }, 0.5);
  }

  // Answers received per service function, whatever their status. Reading a function that was not
  // called adds it with a count of 0.
  std::map<std::string, int> Calls;
  engine::Subscriptions _subs;
};

struct PressCase {
  const char* Name;
  const char* Function;  // what the flow calls for the press
  // The handler writes to the counter by reference, so the counter has to outlive the subscription
  // that is returned.
  std::function<engine::Subscription(int&)> CountRequests;
  std::function<void()> Press;
};

TEST_F(WalletPanelCallsTest, EveryPressReachesTheServiceOnlyThroughTheFlow) {
  MicroTaskController* tasks = MicroTaskController::Create(WalletStartup::PopupRoot());
  MicroTaskTimeController* timer = MicroTaskTimeController::Create(WalletStartup::PopupRoot());
  CashRally::CashRallyManager* rally = CashRally::CashRallyManager::Create(WalletStartup::PopupRoot());
  CorvaniIDVerificationPanel* payId = CorvaniIDVerificationPanel::CreateDefault();
  // Their first frames' own requests (the countdown, the rally's count) are answered first.
  Settle();
  // Each row pairs a service function with the request its view raises. A new view that needs the
  // service gets a row here, so that both halves of the loop below cover it.
  const std::vector<PressCase> rows = {
      {"micro-task claim", "claimMicroTask",
       [](int& n) { return WalletPanelRequests::OnMicroTaskClaimRequested.Subscribe([&n](int) { ++n; }); },
       [tasks] { tasks->ClaimFirstMatch(); }},
      {"welcome-offer countdown", "GetRemainingTime",
       [](int& n) { return WalletPanelRequests::OnWelcomeOfferTimeRequested.Subscribe([&n] { ++n; }); },
       [timer] { timer->StartTimer(); }},
      {"cash-rally count", "cashRallyProgress",
       [](int& n) { return WalletPanelRequests::OnCashRallyProgressRequested.Subscribe([&n] { ++n; }); },
       [rally] { rally->InitializePanel(); }},
      {"pay-ID check", "validateId",
       [](int& n) { return WalletPanelRequests::OnPayIdCheckRequested.Subscribe([&n](const std::string&) { ++n; }); },
       [payId] {
         // An id as a player might paste it, with spaces and a line break; the press must still
         // lead to a check.
         payId->Field()->SetText(" 123 456 789\n");
         payId->VerifyCorvaniId();
       }},
  };
  // Each row presses twice: first with the flow present, where the service must answer, then
  // without it, where the request is raised but nothing is called.
  for (const PressCase& row : rows) {
    SCOPED_TRACE(row.Name);
    ASSERT_NE(WalletFlow::Instance(), nullptr);
    Calls.clear();
    row.Press();
    EXPECT_TRUE(PumpUntil([&] { return Calls[row.Function] > 0; })) << "the flow calls " << row.Function;

    // Destroyed immediately rather than at the end of a frame, so the instance is already gone
    // when the second press comes.
    engine::World::DestroyImmediate(&WalletFlow::Instance()->GetGameObject());
    ASSERT_EQ(WalletFlow::Instance(), nullptr);
    int requests = 0;
    engine::Subscription counting = row.CountRequests(requests);
    Calls.clear();
    row.Press();
    // A count of zero proves something only after time for an answer has passed, so the full wait
    // runs before the checks.
    Settle();
    EXPECT_EQ(requests, 1) << "the view asks";
    EXPECT_EQ(Calls[row.Function], 0) << "and calls nothing itself";
    // Puts the flow back for the next row, which would otherwise stop at the assertion that opens
    // the loop.
    WalletFlow::Ensure();
  }
}

}  // namespace
