/*
 * Picks a source, then passes the clip or name to Sonvale and returns its operation. OnEnable
 * creates the own source before playing, because PlayOnce only reads it.
 */
#include "sound/sonvale/PlayAudioOnce.h"

#include "platform/engine/GameObject.h"
#include "sound/sonvale/LogWrapper.h"
#include "sound/sonvale/Sonvale.h"

namespace Orbelwick::Sonvale::Components {

void PlayAudioOnce::OnEnable() {
  // A source that was assigned or made earlier is reused on later enables.
  if (!UseSonvaleSoundSources && !source) source = GetGameObject().AddComponent<engine::AudioSource>();
  // PlayOnAwake acts at every enable, not just the first.
  if (PlayOnAwake) PlayOnce();
}

SoundOperationPtr PlayAudioOnce::PlayOnce() {
  engine::AudioSource* own = UseSonvaleSoundSources ? nullptr : source.Get();
  switch (useType) {
    case AudioUseType::Addressables:
      Helpers::LogWrapper::Error(
          "You wanted to use an addressable asset but you didn't configure sonvale to work with addressables!");
      return nullptr;
    case AudioUseType::AudioClip:
      return Sonvale::Instance()->PlayAudioClip(audioReference, own, SoundType::Default);
    case AudioUseType::ResourceName:
      return Sonvale::Instance()->PlayThis(resourceName, own, SoundType::Default);
  }
  return nullptr;
}

}  // namespace Orbelwick::Sonvale::Components
