#pragma once
// "Player_Impact_Data": exchange milestones set on the server; the client only reads them.
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/ImpactData.h"

class ImpactCloudSaveDataController : public CloudRecordController<ImpactData> {
 public:
  ImpactCloudSaveDataController();
  CloudImpactData& ImpactData = _held;

  // Loads or creates the record; raises OnImpactDataUpdated either way.
  void Init(bool isExist) override;
  // Saves the whole record; after a successful write raises OnImpactDataUpdated.
  engine::Task<bool> SaveImpactData();
  // Re-read; raises OnImpactDataUpdated unless the read failed.
  engine::Task<RecordReadOutcome> UpdateData();

  // The milestone's flag; false for a value outside the three.
  bool IsTaskCompleted(ImpactDataType type) const;
  // Saves the held record whole without raising OnImpactDataUpdated.
  engine::Task<bool> FixCloudData();
};
