/*
 * Keeps mixers in one process-wide map by name and reads and writes their named float parameters.
 * Create stores the given map as both defaults and current values, so the two hold the same names,
 * and the calls below change values without adding any. Resetting copies the defaults back over
 * the values.
 */
#include "platform/engine/AudioMixer.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<AudioMixer>>& Mixers() {
  static std::map<std::string, std::shared_ptr<AudioMixer>> m;
  return m;
}
}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Create(const std::string& name, const std::map<std::string, float>& exposed) {
  auto m = std::make_shared<AudioMixer>(name);
  m->_defaults = exposed;
  m->_values = exposed;
  // A holder of a replaced mixer keeps that old object, but Find and ResetAll no longer reach it.
  Mixers()[name] = m;
  return m;
}

std::shared_ptr<AudioMixer> AudioMixer::Find(const std::string& name) {
  auto it = Mixers().find(name);
  return it == Mixers().end() ? nullptr : it->second;
}

void AudioMixer::ResetAll() {
  for (auto& [n, m] : Mixers()) m->ResetToDefaults();
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
  auto it = _values.find(name);
  if (it == _values.end()) return false;
  it->second = value;
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
  auto it = _values.find(name);
  if (it == _values.end()) return false;
  value = it->second;
  return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
  auto it = _defaults.find(name);
  if (it == _defaults.end()) return false;
  _values[name] = it->second;
  return true;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name) {
  if (auto g = FindGroup(name)) return g;
  // The group gets a weak pointer, since a shared one would make mixer and group keep each other
  // alive.
  auto g = std::make_shared<AudioMixerGroup>(name, weak_from_this());
  _groups.push_back(g);
  return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) const {
  for (auto& g : _groups)
    if (g->Name() == name) return g;
  return nullptr;
}

}  // namespace engine
