/*
 * Keeps cloud credentials in one JSON file: a "Players" object with an entry per environment,
 * beside a top-level "InstallationId". Each public call reads the file afresh, and one that
 * changes something alters the parsed document and writes all of it back, so a valid file keeps
 * its other entries.
 */
#include "platform/cloud/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Json.h"
#include "platform/engine/PrivateFiles.h"

namespace cloud {
namespace {
std::filesystem::path FilePath() { return engine::Application::DataPath() / CredentialStore::FileName; }

// A missing or invalid file reads as an empty object, so callers handle neither case; the next
// write then replaces an invalid file.
engine::Json ReadFile() {
  std::ifstream in(FilePath(), std::ios::binary);
  if (!in) return engine::Json::object();
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto j = engine::json::Parse(text);
  if (!j || !j->is_object()) {
    engine::Debug::LogWarning("{0} is not valid; cloud credentials start afresh", CredentialStore::FileName);
    return engine::Json::object();
  }
  return *j;
}

// Writes a temporary file beside the target and renames it into place, so a reader sees the old
// file or the new one, not a half-written one. Failures are logged and not returned to the caller.
void WriteFile(const engine::Json& j) {
  auto path = FilePath();
  engine::PrivateFiles::CreateDirectory(path.parent_path());
  auto temp = path;
  temp += ".tmp";
  std::string text = j.dump();
  // The mode given here applies only when the file is created; the fchmod below also narrows a
  // temporary file left from an earlier run.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    engine::Debug::LogError("Cloud credentials could not be written");
    return;
  }
  ::fchmod(fd, 0600);
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The data must be on disk before the rename makes it current. A failed write keeps ok false
  // even when the sync succeeds.
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    engine::Debug::LogError("Cloud credentials could not be written");
  }
}

std::string Text(const engine::Json& j, const char* name) {
  auto it = j.find(name);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::optional<StoredCredential> CredentialStore::Load(const std::string& environment) {
  auto j = ReadFile();
  auto players = j.find("Players");
  if (players == j.end() || !players->is_object()) return std::nullopt;
  auto entry = players->find(environment);
  if (entry == players->end() || !entry->is_object()) return std::nullopt;
  StoredCredential c{Text(*entry, "PlayerId"), Text(*entry, "RefreshToken")};
  // Without a refresh token the entry counts as absent; an empty PlayerId alone does not.
  if (c.RefreshToken.empty()) return std::nullopt;
  return c;
}

void CredentialStore::Save(const std::string& environment, const StoredCredential& credential) {
  auto j = ReadFile();
  if (!j.contains("Players") || !j["Players"].is_object()) j["Players"] = engine::Json::object();
  j["Players"][environment] = {{"PlayerId", credential.PlayerId}, {"RefreshToken", credential.RefreshToken}};
  WriteFile(j);
}

void CredentialStore::Clear(const std::string& environment) {
  auto j = ReadFile();
  if (j.contains("Players") && j["Players"].is_object()) j["Players"].erase(environment);
  WriteFile(j);
}

std::string CredentialStore::InstallationId() {
  auto j = ReadFile();
  auto id = Text(j, "InstallationId");
  if (!id.empty()) return id;
  id = engine::NewGuid();
  j["InstallationId"] = id;
  WriteFile(j);
  return id;
}

}  // namespace cloud
