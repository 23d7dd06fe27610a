#pragma once
// A sound clip as data: a name and a length. Lengths come from the manifest content/sound/clips.json
// ({"ClipName": seconds, ...}); nothing is decoded.
#include <memory>
#include <string>

#include "platform/engine/Task.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, float length) : _name(std::move(name)), _length(length > 0 ? length : 0) {}
  const std::string& Name() const { return _name; }
  float Length() const { return _length; }

  // A clip that content names: an unknown name is logged (once) and gives a clip of length 0.
  static std::shared_ptr<AudioClip> Get(const std::string& name);
  // A resource lookup: null when the manifest has no such clip.
  static std::shared_ptr<AudioClip> Load(const std::string& name);
  // The same, completing on a later frame.
  static Task<std::shared_ptr<AudioClip>> LoadAsync(const std::string& name);
  // Adds or replaces a clip (tests, generated content).
  static void Register(const std::string& name, float length);
  // Reads the manifest again on next use; clips registered in code are dropped.
  static void ReloadManifest();

 private:
  std::string _name;
  float _length;
};

}  // namespace engine
