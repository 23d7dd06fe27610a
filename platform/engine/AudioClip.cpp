/*
 * Serves sound clips by name from a JSON manifest that maps each name to a length in seconds.
 * Load, Get and Register first go through EnsureLoaded, which reads the manifest on first use,
 * after a change of content path and after ReloadManifest. For an unknown name Load gives null and
 * Get a clip of length 0.
 */
#include "platform/engine/AudioClip.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Routine.h"

namespace engine {
namespace {
struct Library {
  bool Loaded = false;
  std::filesystem::path From;
  std::map<std::string, std::shared_ptr<AudioClip>> Clips;
  std::set<std::string> WarnedUnknown;
};
Library& Lib() {
  static Library l;
  return l;
}

void EnsureLoaded() {
  Library& lib = Lib();
  auto path = Application::ContentPath() / "sound" / "clips.json";
  if (lib.Loaded && lib.From == path) return;
  // Marked before reading, so a missing or malformed manifest is not tried again at each lookup.
  lib.Loaded = true;
  lib.From = path;
  lib.Clips.clear();
  lib.WarnedUnknown.clear();
  std::ifstream in(path);
  if (!in) return;  // no manifest: every clip is unknown
  // The last argument turns exceptions off; a syntax error comes back as a discarded value.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Debug::LogError("Sound clip manifest {0} is not a JSON object; no clips loaded", path.string());
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_number()) {
      Debug::LogWarning("Sound clip manifest: '{0}' has no length in seconds; skipped", it.key());
      continue;
    }
    lib.Clips[it.key()] = std::make_shared<AudioClip>(it.key(), it.value().get<float>());
  }
}

Routine CompleteNextFrame(std::shared_ptr<AudioClip> clip, TaskSource<std::shared_ptr<AudioClip>> src) {
  co_await NextFrame{};
  src.SetResult(std::move(clip));
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
  EnsureLoaded();
  auto it = Lib().Clips.find(name);
  return it == Lib().Clips.end() ? nullptr : it->second;
}

std::shared_ptr<AudioClip> AudioClip::Get(const std::string& name) {
  if (auto c = Load(name)) return c;
  Library& lib = Lib();
  // The insert succeeds only for a new name, so each unknown clip is warned about once per load.
  if (lib.WarnedUnknown.insert(name).second)
    Debug::LogWarning("Sound clip '{0}' is not in the clip manifest; it has no length", name);
  auto c = std::make_shared<AudioClip>(name, 0.0f);
  return c;
}

Task<std::shared_ptr<AudioClip>> AudioClip::LoadAsync(const std::string& name) {
  TaskSource<std::shared_ptr<AudioClip>> src;
  // The lookup happens now; only the result waits for the next frame.
  Routines::Start(CompleteNextFrame(Load(name), src), nullptr);
  return src.GetTask();
}

void AudioClip::Register(const std::string& name, float length) {
  // Loading comes first because it clears the map, which would drop a clip registered before it.
  EnsureLoaded();
  Lib().Clips[name] = std::make_shared<AudioClip>(name, length);
}

void AudioClip::ReloadManifest() { Lib().Loaded = false; }

}  // namespace engine
