#pragma once
// Copies a database's WAL into the database file on a thread of its own, on a connection of its
// own, once the WAL has grown past a number of pages. The copy is a passive checkpoint: it waits for
// no writer, and writers go on appending while it runs, so no commit waits for its copying and its
// syncs. What is committed is in the WAL either way; a checkpoint changes where, not whether.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

namespace cloud {

class WalCheckpointer {
 public:
  WalCheckpointer(std::filesystem::path path, int pages);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // After each commit, with the WAL's length in pages.
  void Committed(int walPages);
  int64_t Done() const;
  // The longest checkpoint so far, in seconds: what a commit would have waited for.
  double LongestSeconds() const;

 private:
  void Run();

  std::filesystem::path _path;
  int _pages;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  bool _due = false;
  int _lastLogged = 0;  // the WAL's length at the last checkpoint
  int _reported = 0;    // the WAL's length the commit that asked for it reported
  bool _stop = false;
  int64_t _done = 0;
  double _longest = 0;
  std::thread _thread;
};

}  // namespace cloud
