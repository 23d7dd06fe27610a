#include "platform/cloud/AnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace cloud {

AnalyticsSink::~AnalyticsSink() { Close(); }

void AnalyticsSink::Close() {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
}

bool AnalyticsSink::Open(std::string* error) {
  _fd = ::open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (_fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  // A file left by an older build may be wider open than the events allow.
  ::fchmod(_fd, 0600);
  // A line cut short by an earlier run must not swallow the next one.
  struct stat st {};
  _tornTail = false;
  if (::fstat(_fd, &st) == 0 && st.st_size > 0) {
    int reader = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
    char last = '\n';
    if (reader >= 0) {
      if (::pread(reader, &last, 1, st.st_size - 1) != 1) last = '\n';
      ::close(reader);
    }
    _tornTail = last != '\n';
  }
  return true;
}

bool AnalyticsSink::Append(const engine::Json& line, std::string* error) {
  if (_fd < 0 && !Open(error)) return false;
  std::string text;
  if (_tornTail) text += '\n';
  // Texts that are not valid UTF-8 are written with replacement characters rather than refused.
  text += line.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  text += '\n';
  // One write per line: a kill leaves the line whole or not there at all.
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(_fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error) *error = n < 0 ? std::strerror(errno) : "nothing written";
      Close();
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  _tornTail = false;
  return true;
}

uint64_t AnalyticsSink::SizeOf(const std::filesystem::path& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<uint64_t>(size);
}

AnalyticsSinkContents AnalyticsSink::Read(const std::filesystem::path& path, uint64_t fromOffset) {
  AnalyticsSinkContents out;
  std::ifstream in(path, std::ios::binary);
  if (!in) return out;
  in.seekg(static_cast<std::streamoff>(fromOffset));
  if (!in) return out;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  out.EndOffset = fromOffset + data.size();
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    const bool whole = end != std::string::npos;
    std::string_view text(data.data() + start, (whole ? end : data.size()) - start);
    start = whole ? end + 1 : data.size();
    if (text.empty()) continue;
    engine::Json j = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (!whole || j.is_discarded() || !j.is_object()) {
      ++out.SkippedLines;
      continue;
    }
    out.Lines.push_back(std::move(j));
  }
  return out;
}

}  // namespace cloud
