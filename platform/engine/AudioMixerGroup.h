#pragma once
// A group of a mixer that sources send their sound to.
#include <memory>
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer)
      : _name(std::move(name)), _mixer(std::move(mixer)) {}
  const std::string& Name() const { return _name; }
  std::shared_ptr<AudioMixer> Mixer() const { return _mixer.lock(); }

 private:
  std::string _name;
  std::weak_ptr<AudioMixer> _mixer;
};

}  // namespace engine
