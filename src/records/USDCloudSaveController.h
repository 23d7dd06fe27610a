#pragma once
// "Player_USD_Balance": the dollar balance, a bare JSON number. It grows only through server-side
// functions: the client never adds to it and writes it only as 0 when the record is first created.
#include <string>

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
};
