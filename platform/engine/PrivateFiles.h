#pragma once
// The player's data on disk (preferences, the local cloud database, credentials, analytics) is for
// the owning user only: its directory is created 0700 and every file in it is kept 0600.
#include <filesystem>

namespace engine {

class PrivateFiles {
 public:
  // Creates `dir` (and missing parents) when it does not exist; a directory made here is 0700. An
  // existing directory keeps its mode: it may be a folder the user chose and shares.
  static bool CreateDirectory(const std::filesystem::path& dir);
  // Creates `file` empty when missing and sets it 0600, with the journal files SQLite keeps beside a
  // database ("-wal", "-shm", "-journal") when they exist. SQLite creates those with the
  // database's own mode, so a database restricted before it is opened stays private.
  static void Restrict(const std::filesystem::path& file);
};

}  // namespace engine
