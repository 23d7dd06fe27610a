#pragma once
// "Player_USD_Balance": the dollar balance, a bare JSON number. It grows only through server-side
// functions: the client never adds to it and writes it only as 0 when the record is first created.
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "records/CloudData.h"
#include "records/CloudSaveDataBaseController.h"

using CloudPlayerUSDData = CloudData<float>;

class USDCloudSaveController : public CloudSaveDataBaseController {
 public:
  USDCloudSaveController();
  CloudPlayerUSDData USDData;

  // Present: the stored number becomes the balance. Absent: 0, saved.
  void Init(bool isExist) override;
  std::string LocalText() const override;
  // Re-reads the balance; raises OnUSDDataUpdated when the server's value was taken. A read that
  // could not reach the server keeps the local balance, reported as not fresh.
  engine::Task<RecordReadOutcome> UpdateData();
  // Asks the server to add the amount (re-reading the balance), then raises OnUSDDataUpdated.
  // Nothing is added locally.
  engine::Task<void> IncreaseUSD(float increaseAmount);
  // Local 0 and a save of 0.
  engine::Task<bool> ResetUSDData();
  // The reset of the one-off rule: a save of 0 (the server lowers the stored balance only when
  // its own reset rule calls for it) and the balance re-read; when a fresh read shows 0, the piggy
  // bank reset, and marker 1 once that is read back too. Otherwise the marker stays 0 and the rule
  // runs at the next load.
  engine::Task<void> ResetUSDDataForBugSolved();
  // The one-off dollar reset rule, last step of Init; runs while the basic record's IsResetUSD is 0.
  void ApplyUSDResetRule();
  // The end of the rule: the piggy bank reset through the service, then the marker saved once the
  // reset was read back.
  engine::Task<void> FinishResetRule(int marker);
  // Asks the wallet's reset notice to open (USDResetInfoPanel subscribes).
  static inline engine::Event<> OnUSDResetNoticeRequested;
};
