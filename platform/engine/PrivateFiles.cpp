/*
 * Creates directories and files that only their owner can use, through POSIX calls, and reports
 * failures in the log.
 */
#include "platform/engine/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "platform/engine/Debug.h"

namespace engine {

bool PrivateFiles::CreateDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  if (dir.empty() || std::filesystem::is_directory(dir, ec)) return true;
  // Missing parents get the ordinary mode under the umask; only the last level is made 0700. An
  // error here is not checked, as the mkdir below then fails and logs it.
  if (dir.has_parent_path() && dir.parent_path() != dir) std::filesystem::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    Debug::LogError("The data directory {0} could not be created: {1}", dir.string(),
                    std::generic_category().message(errno));
    return false;
  }
  // mkdir's mode passes through the umask, which may only take bits away; 0700 is set exactly.
  ::chmod(dir.c_str(), 0700);
  return true;
}

void PrivateFiles::Restrict(const std::filesystem::path& file) {
  // Without O_TRUNC an existing file keeps its contents. The mode given here counts only for a new
  // file, so fchmod sets it for an existing one too.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    Debug::LogError("{0} could not be created: {1}", file.filename().string(), std::generic_category().message(errno));
    return;
  }
  if (::fchmod(fd, 0600) != 0)
    Debug::LogError("{0} could not be made private: {1}", file.filename().string(),
                    std::generic_category().message(errno));
  ::close(fd);
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path beside = file;
    beside += suffix;
    ::chmod(beside.c_str(), 0600);  // absent: nothing to do
  }
}

}  // namespace engine
