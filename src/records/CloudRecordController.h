#pragma once
// The shared shape of a controller of one JSON record: the holder, the load from the loaded
// results, the whole-record save and the re-read. Controllers add their Init rules and events.
#include <string>
#include <utility>

#include "records/CloudData.h"
#include "records/CloudSaveController.h"
#include "records/CloudSaveDataBaseController.h"
#include "records/RecordJson.h"

template <class T>
class CloudRecordController : public CloudSaveDataBaseController {
 public:
  // A deep copy of the held record (what a save sends).
  T GetRawCloudData() const { return _held.Data; }
  // Replaces the held record with a copy of raw.
  virtual void SetCloudData(const T& raw) { _held.Data = raw; }
  std::string LocalText() const override { return RecordJson::ToText(_held.Data); }
  void AdoptServerRecord(const engine::Json& record) override {
    if (auto raw = RecordJson::FromJson<T>(record, Key())) SetCloudData(*raw);
  }

 protected:
  CloudRecordController(std::string key, std::string recordName, std::string fetchErrorLog)
      : CloudSaveDataBaseController(std::move(key), std::move(fetchErrorLog)), _recordName(std::move(recordName)) {}

  // Reads the loaded text of this key into the held record. False, with the record left unloaded
  // (defaults held, saves refused), when the text does not read.
  bool SetInitialData() {
    const std::string* text = LoadedText();
    std::optional<T> raw = text ? RecordJson::Parse<T>(*text, Key()) : std::nullopt;
    if (!raw) {
      MarkUnreadable();
      return false;
    }
    SetCloudData(*raw);
    MarkLoaded();
    return true;
  }

  // A new player's record: held, marked loaded, ready to be saved.
  void SetNewRecord(T record) {
    _held.Data = std::move(record);
    MarkLoaded();
  }

  // Saves a copy of the held record whole. False when refused or when the call failed.
  engine::Task<bool> SaveRecord() {
    if (!CanSave()) return engine::Task<bool>::FromResult(false);
    return SaveJson(RecordJson::ToJson(_held.Data), true);
  }

  // The re-read after a server-side change. Fresh: the server's record replaced the held one.
  engine::Task<RecordReadOutcome> ReRead() {
    CloudSaveController* hub = Hub();
    if (!hub) return engine::Task<RecordReadOutcome>::FromResult(RecordReadOutcome::Failed);
    return ReReadFrom(hub);
  }

  CloudData<T> _held;

 private:
  engine::Task<RecordReadOutcome> ReReadFrom(CloudSaveController* hub) {
    auto reading = hub->GetCloudData<T>(Key(), _recordName);
    CloudRecordRead<T> read = co_await reading.Guard(this);
    if (read.Record) {
      SetCloudData(*read.Record);
      MarkLoaded();
      co_return RecordReadOutcome::Fresh;
    }
    if (read.FellBack) {
      MarkStale(read.Error);
      co_return RecordReadOutcome::Failed;
    }
    hub->ReportCorrupted(Key());
    co_return RecordReadOutcome::Missing;
  }

  std::string _recordName;
};
