#include "platform/cloud/WalCheckpointer.h"

#include <pthread.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>

#include "platform/engine/Debug.h"

namespace cloud {

WalCheckpointer::WalCheckpointer(std::filesystem::path path, int pages)
    : _path(std::move(path)), _pages(pages < 1 ? 1 : pages) {
  // The thread takes no signal: a program's stop signals go to the thread that waits for them.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  _thread = std::thread([this] { Run(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  _thread.join();
}

void WalCheckpointer::Committed(int walPages) {
  if (walPages < _pages) return;
  {
    std::lock_guard lock(_mutex);
    // Again only once an eighth of the mark was written since the last one (or the WAL restarted).
    if (_due || (walPages >= _lastLogged && walPages - _lastLogged < _pages / 8)) return;
    _due = true;
    _reported = walPages;
  }
  _wake.notify_one();
}

int64_t WalCheckpointer::Done() const {
  std::lock_guard lock(_mutex);
  return _done;
}

double WalCheckpointer::LongestSeconds() const {
  std::lock_guard lock(_mutex);
  return _longest;
}

void WalCheckpointer::Run() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(_path.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    engine::Debug::LogError("The WAL checkpoints of {0} stay in the commits: {1}", _path.filename().string(),
                            db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return;
  }
  // Its own connection must not checkpoint on its own commits either (it makes none); a restart
  // waits for the writer's commit in hand.
  sqlite3_wal_autocheckpoint(db, 0);
  sqlite3_busy_timeout(db, 5000);
  // A connection opens the WAL with its first read; until then a checkpoint on it copies nothing
  // and reports no WAL at all.
  if (sqlite3_exec(db, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK)
    engine::Debug::LogWarning("The WAL checkpoints of {0} cannot read it: {1}", _path.filename().string(),
                              sqlite3_errmsg(db));
  for (;;) {
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [&] { return _due || _stop; });
      if (_stop) break;
    }
    int logged = 0, copied = 0;
    auto began = std::chrono::steady_clock::now();
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    // Under steady writes the passive copy never finds the WAL whole, so it would never start
    // over: past eight marks the rest (a few frames by then) is copied with writers held back,
    // and the WAL starts over.
    if (rc == SQLITE_OK && logged >= 8 * _pages)
      rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &logged, &copied);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      engine::Debug::LogWarning("WAL checkpoint of {0} failed: {1}", _path.filename().string(), sqlite3_errmsg(db));
    std::lock_guard lock(_mutex);
    _due = false;
    // -1 when it could not start: the next try waits for as many new pages as after one that ran.
    _lastLogged = logged >= 0 ? logged : _reported;
    ++_done;
    _longest = std::max(_longest, took);
  }
  sqlite3_close(db);
}

}  // namespace cloud
