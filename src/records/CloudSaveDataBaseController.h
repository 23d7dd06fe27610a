#pragma once
// What every record controller shares: its key, its load state, Init after a load-all, one save and
// the re-read after a server-side change.
//
// Load state guards the player's stored record: a controller saves only once its record was loaded
// or created by Init. Before that (creation defaults) or when the stored text could not be read, a
// save is refused, so defaults never replace what the player has in the cloud.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Json.h"
#include "platform/engine/Task.h"

class CloudSaveController;

enum class RecordLoadState {
  NotLoaded,   // creation defaults; nothing read yet for this player
  Loaded,      // read from the cloud, or created and saved as a new player's record
  Unreadable,  // the stored text could not be read; defaults held, saves refused
};

// How a re-read ended.
enum class RecordReadOutcome {
  Fresh,    // the server's record replaced the held one
  Missing,  // the server holds no readable record under the key; the held one stays
  Failed,   // the read failed; the held one stays and is marked stale
};

class CloudSaveDataBaseController : public engine::Component {
 public:
  const std::string& Key() const { return _key; }
  RecordLoadState LoadState() const { return _loadState; }
  // True after a re-read that could not reach the server, until the next fresh read or load.
  bool IsStale() const { return _stale; }

  // Called once per load-all, in the hub's order; exists = the loaded results hold the key.
  virtual void Init(bool isExist) = 0;
  // The held record's JSON text (the hub's local fallback).
  virtual std::string LocalText() const = 0;
  // The hub saved `record` after re-applying this controller's change on top of a newer server
  // copy: the held record becomes it. Ignored when it does not read as the record.
  virtual void AdoptServerRecord(const engine::Json& record) { (void)record; }

  // The hub marks every record unloaded when another player signs in.
  void MarkNotLoaded() {
    _loadState = RecordLoadState::NotLoaded;
    _stale = false;
  }

 protected:
  CloudSaveDataBaseController(std::string key, std::string fetchErrorLog)
      : _key(std::move(key)), _fetchErrorLog(std::move(fetchErrorLog)) {}

  CloudSaveController* Hub() const;
  // False (with a log line) when saving now could replace the player's stored record.
  bool CanSave() const;
  void MarkLoaded() {
    _loadState = RecordLoadState::Loaded;
    _stale = false;
  }
  void MarkUnreadable();
  void MarkStale(const std::string& errorKind);
  // The loaded text of this key from the last load-all; empty when absent.
  const std::string* LoadedText() const;
  // Starts a save of the given JSON value under this key (the hub queues saves per key). `ownForm`:
  // the value is what the record's own writer (RecordJson::ToJson) made.
  engine::Task<bool> SaveJson(engine::Json value, bool ownForm = false);
  const std::string& FetchErrorLog() const { return _fetchErrorLog; }

 private:
  std::string _key;
  std::string _fetchErrorLog;
  RecordLoadState _loadState = RecordLoadState::NotLoaded;
  bool _stale = false;
};
