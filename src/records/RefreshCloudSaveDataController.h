#pragma once
// "Player_Refresh_Data": for every timed list and period, the content generated at its last
// refresh. The server writes the entries ("SetRefreshTime"); the client reads them.
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerRefreshData.h"

class RefreshCloudSaveDataController : public CloudRecordController<PlayerRefreshData> {
 public:
  RefreshCloudSaveDataController();
  CloudPlayerRefreshData& RefreshData = _held;

  void Init(bool isExist) override;

  // The entry of that list and period; an empty entry when there is none (a type outside the table
  // answers an empty entry without a log).
  CS_RefreshData GetPlayerRefreshData(Enums::RefreshTypes refreshTypes, Enums::Recurrence recurrence) const;
  // The first entry of the list with that recurrence; an empty entry and a log line when none.
  CS_RefreshData ControlRecurrence(const std::vector<CS_RefreshData>& list, Enums::Recurrence recurrence) const;

  // Saves the whole record; after a successful write re-reads it when IsSetRefreshTime, then raises
  // OnRefreshDataUpdated. False, with a log line and no event, when the write or the re-read failed.
  // recurrenceType is not used.
  engine::Task<bool> SavePlayerRefreshData(Enums::Recurrence recurrenceType, bool IsSetRefreshTime);
  // Re-read (awaited after every "SetRefreshTime"); raises no event.
  engine::Task<RecordReadOutcome> UpdateData();
};
