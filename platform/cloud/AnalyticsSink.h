#pragma once
// The analytics file of the local service: one JSON object a line. Events carry e-mails and wallet
// ids, so the file is readable by its owner only (0600). Each line goes to the file in one append, so
// a killed process leaves every line it wrote whole; a line cut short (a full disk, a power cut) can
// only be the last one, and the reader skips it. The next append starts on a fresh line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Json.h"

namespace cloud {

struct AnalyticsSinkContents {
  std::vector<engine::Json> Lines;  // the whole lines, in file order
  int SkippedLines = 0;             // lines that were not a JSON object (a torn last line)
  uint64_t EndOffset = 0;           // bytes read; a later read from here sees only newer lines
};

class AnalyticsSink {
 public:
  explicit AnalyticsSink(std::filesystem::path path) : _path(std::move(path)) {}
  ~AnalyticsSink();
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;

  // Appends one line; false with the reason when the file cannot be opened or written.
  bool Append(const engine::Json& line, std::string* error = nullptr);
  const std::filesystem::path& Path() const { return _path; }

  // Reads the lines from `fromOffset` on; a missing file reads as empty.
  static AnalyticsSinkContents Read(const std::filesystem::path& path, uint64_t fromOffset = 0);
  // The file's size now (0 when it does not exist): where this run's lines will start.
  static uint64_t SizeOf(const std::filesystem::path& path);

 private:
  bool Open(std::string* error);
  void Close();

  std::filesystem::path _path;
  int _fd = -1;
  bool _tornTail = false;  // the file does not end with a line break
};

}  // namespace cloud
