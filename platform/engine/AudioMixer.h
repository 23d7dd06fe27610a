#pragma once
// A mixer as state: named groups, and named exposed parameters in dB (only exposed names can be set
// or read). Mixers are authored once and found by name; Engine::Reset puts their parameters back to
// the authored values.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioMixerGroup.h"

namespace engine {

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // Replaces a mixer of the same name.
  static std::shared_ptr<AudioMixer> Create(const std::string& name, const std::map<std::string, float>& exposed);
  static std::shared_ptr<AudioMixer> Find(const std::string& name);
  static void ResetAll();

  const std::string& Name() const { return _name; }
  // False for a name that is not exposed.
  bool SetFloat(const std::string& name, float value);
  bool GetFloat(const std::string& name, float& value) const;
  // Back to the authored value.
  bool ClearFloat(const std::string& name);
  void ResetToDefaults() { _values = _defaults; }

  std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name);
  std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name) const;
  const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return _groups; }
  // Where this mixer's output goes (a group of another mixer), if anywhere.
  std::shared_ptr<AudioMixerGroup> GetOutputAudioMixerGroup() const { return _output; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g) { _output = std::move(g); }

  explicit AudioMixer(std::string name) : _name(std::move(name)) {}

 private:
  std::string _name;
  std::map<std::string, float> _defaults;
  std::map<std::string, float> _values;
  std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
  std::shared_ptr<AudioMixerGroup> _output;
};

}  // namespace engine
