/*
 * Turns play requests into registered operations, each driven by its own Playback coroutine. A
 * request by name, entry or clip ends in PlayAudioClip, which puts the clip on a source and calls
 * StartRoutine. From then on Playback polls the operation's fields frame by frame, so pausing,
 * fading and completing work mainly by changing those fields. When a sound ends, Playback clears
 * its source, releases the reservation made by GetAvailableSource and takes the operation out of
 * the maps. Settings are shared by the whole class and load on first use.
 */
#include "sound/sonvale/Sonvale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "sound/sonvale/LogWrapper.h"
#include "sound/sonvale/SonvaleSubGroup.h"
#include "sound/sonvale/SoundOperationExtensions.h"

namespace Orbelwick::Sonvale {

using Helpers::LogWrapper;
namespace Ext = SoundOperationExtensions;

namespace {
// Has to stay below the -60 limit tested in ToggleMixer, which is how a level kept during a mute
// is told from a real one.
constexpr float kMutedDB = -80;
// Sources play on the real clock (engine audio), so the routines count the same seconds.
float FrameSeconds() { return engine::Time::UnscaledDeltaTime(); }
}  // namespace

// The static local registers the reset hook once, however often this is called. Loading also
// applies the log level, so messages logged before the first read use whatever level was set
// earlier.
SonvaleSettings* Sonvale::Settings() {
  static const bool hooked = [] {
    // A fresh engine (tests) reads the settings again, from whatever content it points at.
    engine::Engine::AddResetHook([] { _settings.reset(); });
    return true;
  }();
  (void)hooked;
  if (!_settings) {
    _settings = SonvaleSettings::Load(SonvaleSettings::ResourcePath());
    LogWrapper::SetLevel(_settings->AudioService.LogInfo);
  }
  return _settings.get();
}

// The call to Settings() comes first because _settings may still be empty or may have been reset.
std::shared_ptr<SonvaleSettings> Sonvale::SharedSettings() {
  Settings();
  return _settings;
}

// With null the log level stays as it was until the next Settings() call loads the resource and
// applies its level.
void Sonvale::SetSettings(std::shared_ptr<SonvaleSettings> settings) {
  _settings = std::move(settings);
  if (_settings) LogWrapper::SetLevel(_settings->AudioService.LogInfo);
}

void Sonvale::OnEnable() { Initialize(nullptr, SoundType::Default); }

std::shared_ptr<engine::AudioMixerGroup> Sonvale::EffectsGroup() const {
  SonvaleSettings* s = Settings();
  return s->sfxMixer ? s->sfxMixer : s->defaultMixer;
}

std::shared_ptr<engine::AudioMixerGroup> Sonvale::MusicGroup() const {
  SonvaleSettings* s = Settings();
  return s->musicMixer ? s->musicMixer : s->defaultMixer;
}

// The source is a component of this object, and the pools hold only Refs to it. That is why users
// of the pools check Get() for null.
engine::AudioSource* Sonvale::NewSource(std::shared_ptr<engine::AudioMixerGroup> group, bool muted) {
  auto* source = GetGameObject().AddComponent<engine::AudioSource>();
  source->PlayOnAwake = false;
  source->OutputAudioMixerGroup = std::move(group);
  source->Mute = muted;
  return source;
}

// Each pool is filled only while it is empty, so a repeated call adds no sources. The caller's
// source takes the first slot of the pool that matches its type and keeps its own routing and mute
// state. With a count of 3 that pool holds the given source and two new ones, while the other pool
// gets three new ones.
void Sonvale::Initialize(engine::AudioSource* addOnInit, SoundType soundType) {
  _soundRoutines.clear();
  const int count = Settings()->InitialSourceCount;
  if (_audioSources.empty()) {
    auto group = EffectsGroup();
    for (int i = 0; i < count; ++i) {
      if (i == 0 && addOnInit && (soundType == SoundType::Default || soundType == SoundType::Sfx))
        _audioSources.emplace_back(addOnInit);
      else
        _audioSources.emplace_back(NewSource(group, false));
    }
  }
  if (_musicSources.empty()) {
    auto group = MusicGroup();
    for (int i = 0; i < count; ++i) {
      if (i == 0 && addOnInit && soundType == SoundType::BgMusic)
        _musicSources.emplace_back(addOnInit);
      else
        _musicSources.emplace_back(NewSource(group, false));
    }
  }
}

// An entry alone is not enough: it can outlast its routine, so the handle is asked as well.
bool Sonvale::HasRoutineFor(const engine::AudioSource* source) const {
  auto it = _soundRoutines.find(source);
  return it != _soundRoutines.end() && it->second.Handle.IsRunning();
}

// Finds an idle source in the pool for the type, or grows that pool by one. The source is reserved
// in _selectedSources until ReleaseSource, because it may have neither clip nor routine yet and a
// second request would otherwise get the same one. A type with no pool gets a fresh source that is
// neither pooled nor reserved.
engine::AudioSource* Sonvale::GetAvailableSource(SoundType soundType) {
  if (_audioSources.empty()) Initialize(nullptr, SoundType::Default);
  std::vector<engine::Ref<engine::AudioSource>>* pool = nullptr;
  if (soundType == SoundType::Default || soundType == SoundType::Sfx)
    pool = &_audioSources;
  else if (soundType == SoundType::BgMusic)
    pool = &_musicSources;
  if (!pool) return AddNewAudioSource(soundType);
  for (const auto& ref : *pool) {
    engine::AudioSource* source = ref.Get();
    // A source that is silent but still has a clip counts as taken, for instance one that is
    // paused or waiting out a delay. Playback has to clear the clip at the end for the source to
    // be found here again.
    if (!source || source->IsPlaying() || source->GetClip() || HasRoutineFor(source)) continue;
    if (std::find(_selectedSources.begin(), _selectedSources.end(), ref) != _selectedSources.end()) continue;
    _selectedSources.push_back(ref);
    return source;
  }
  engine::AudioSource* added = AddNewAudioSource(soundType);
  _selectedSources.emplace_back(added);
  return added;
}

// New sources start with the current mute state, since the mute methods only reach sources that
// exist when they are called. A Default source joins the effects pool but is routed to the default
// mixer, and starts muted if either kind is muted.
engine::AudioSource* Sonvale::AddNewAudioSource(SoundType soundType) {
  switch (soundType) {
    case SoundType::BgMusic: {
      engine::AudioSource* s = NewSource(MusicGroup(), _isMusicMuted);
      _musicSources.emplace_back(s);
      return s;
    }
    case SoundType::Sfx: {
      engine::AudioSource* s = NewSource(EffectsGroup(), _isSfxMuted);
      _audioSources.emplace_back(s);
      return s;
    }
    case SoundType::Default: {
      engine::AudioSource* s = NewSource(Settings()->defaultMixer, _isSfxMuted || _isMusicMuted);
      _audioSources.emplace_back(s);
      return s;
    }
  }
  return NewSource(nullptr, false);
}

// One above the highest id in use, or 0 when nothing is registered. Ids are therefore reused: with
// 0, 1 and 2 registered, the next is 3, but if 2 ends first the next is 2 again. Code that looks
// up by id must also compare the operation itself.
int Sonvale::NextOperationId() { return _soundOperations.empty() ? 0 : _soundOperations.rbegin()->first + 1; }

void Sonvale::Register(const SoundOperationPtr& operation) {
  if (_soundOperations.count(operation->operationID)) LogWrapper::Warning("Same ID for the operation Exists!");
  _soundOperations[operation->operationID] = operation;
}

// The sub group's usage type decides if there is one; otherwise the entry's own fields do. An
// entry with only a ResourceName is not in clip mode and returns null without a message, while a
// missing clip in clip mode is logged. Both checks come before GetAvailableSource, so a refused
// entry reserves no source.
SoundOperationPtr Sonvale::PlayThis(SonvaleSingleData& pair, engine::AudioSource* source, SoundType soundType) {
  bool clipMode;
  if (pair.subGroup)
    clipMode = pair.subGroup->GroupUsageType == AudioUseType::AudioClip;
  else
    clipMode = pair.clip || (pair.ResourceName.empty() && pair.usageType == AudioUseType::AudioClip);
  if (!clipMode) return nullptr;
  if (!pair.clip) {
    LogWrapper::Error("The clip you want to use has no resource name assigned");
    return nullptr;
  }
  if (!source) source = GetAvailableSource(soundType);
  // A sound without a group of its own keeps the routing of the pool it plays in.
  if (pair.mixerGroup) source->OutputAudioMixerGroup = pair.mixerGroup;
  auto op = std::make_shared<SoundOperation>();
  op->operationID = NextOperationId();
  op->audioSource = source;
  op->subGroup = pair.subGroup;
  op->volume = pair.volume;
  op->delayTime = pair.delay;
  op->loop = pair.loop;
  // Playback starts a fade-out only for values above 0, so -1 means none is planned.
  op->fadeOutAt = -1;
  op->randomPitch = pair.subGroup && pair.subGroup->UseRandom();
  op->length = pair.clip->Length();
  op->loopAt = pair.clip->Length();
  Register(op);
  return PlayAudioClip(pair.clip, source, soundType, nullptr, op);
}

// Plays the entries one after another by delaying each by the summed lengths of the clips before
// it. Clips of 2, 3 and 1 seconds get no delay, 2 seconds and 5 seconds. Null entries are skipped,
// but an entry that fails to play leaves a null in the result. Pitch and volume are written into
// the shared entries themselves and stay at 1 afterwards.
std::vector<SoundOperationPtr> Sonvale::PlayThis(const std::vector<std::shared_ptr<SonvaleSingleData>>& pairList,
                                                 engine::AudioSource* source) {
  std::vector<SoundOperationPtr> ops;
  float offset = 0;
  for (const auto& pair : pairList) {
    if (!pair) continue;
    pair->pitch = 1;
    pair->volume = 1;
    SoundOperationPtr op = PlayThis(*pair, source, SoundType::Default);
    if (op && offset > 0) Ext::SetDelay(op, offset);
    if (pair->clip) offset += pair->clip->Length();
    ops.push_back(op);
  }
  return ops;
}

// An operation passed in must already be registered, as PlayThis does; only one created here is
// registered here. With a null clip the operation still starts, and Playback waits until the
// source has a clip.
SoundOperationPtr Sonvale::PlayAudioClip(std::shared_ptr<engine::AudioClip> clip, engine::AudioSource* source,
                                         SoundType soundType, SonvaleGroup* soundGroup, SoundOperationPtr operation) {
  if (!source) source = GetAvailableSource(soundType);
  if (!clip)
    LogWrapper::Error(
        "The clip you're trying to play is null!, Sonvale will still wait for a few frames for setting the clip later");
  if (!operation) {
    operation = std::make_shared<SoundOperation>();
    operation->operationID = NextOperationId();
    operation->fadeOutAt = -1;
    Register(operation);
  }
  if (soundGroup) operation->relatedGroup = soundGroup;
  if (clip) source->SetClip(clip);
  operation->length = clip ? clip->Length() : 0;
  operation->audioSource = source;
  // Set before StartRoutine because the first pass of Playback runs inside that call and reads it
  // to decide whether to keep a source that is already playing.
  operation->isActive = true;
  StartRoutine(operation, source);
  return operation;
}

// A routine that ended at once, for lack of a source, is not recorded. A running routine's entry
// for the same source is left in place, while the entry of a finished one is overwritten.
void Sonvale::StartRoutine(const SoundOperationPtr& operation, engine::AudioSource* source) {
  engine::RoutineHandle handle = StartCoroutine(Playback(operation));
  if (!handle.IsRunning()) return;
  // The routine may have moved to another source on its first pass.
  engine::AudioSource* now = operation->audioSource.Get();
  const engine::AudioSource* key = now ? now : source;
  if (!HasRoutineFor(key)) _soundRoutines[key] = RoutineEntry{handle, operation};
}

// A zero at either end counts as no range of its own, so (0.9, 0) draws from the settings' default
// range. The ends may come in either order: (1.1, 0.9) draws between 0.9 and 1.1.
float Sonvale::DrawPitch(const SoundOperation& operation) const {
  engine::Vector2 range = operation.randomRange;
  if (range.x == 0 || range.y == 0) {
    const RangedFloat& d = Settings()->DefaultRandomRangeForPitch;
    range = {d.minValue, d.maxValue};
  }
  return SonvaleSubGroup::Random().Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

void Sonvale::SetRandomPitch(const SoundOperationPtr& operation, engine::AudioSource* source) {
  if (operation && source) source->SetPitch(DrawPitch(*operation));
}

// Entries whose source has been destroyed are dropped along the way, so they do not pile up in the
// list.
void Sonvale::ReleaseSource(engine::AudioSource* source) {
  std::erase_if(_selectedSources, [source](const engine::Ref<engine::AudioSource>& r) {
    engine::AudioSource* s = r.Get();
    return !s || s == source;
  });
}

// Runs one operation from start to cleanup. Local variables hold the progress, so a restarted
// routine begins afresh. The source is read again after a wait, because it may be destroyed or
// exchanged while the routine is suspended.
engine::Routine Sonvale::Playback(SoundOperationPtr op) {
  const int64_t startFrame = engine::Time::FrameCount();
  float total = 0;
  op->Start();
  engine::AudioSource* source = op->audioSource.Get();
  if (!source) {
    LogWrapper::Warning("We couldn't find a ready audioSource");
    co_return;
  }
  // An operation not marked active does not cut into a sound already playing on its source but
  // takes a free one. Storing it in the operation lets StartRoutine file the routine under the
  // right source.
  if (source->IsPlaying() && !op->isActive) {
    source = GetAvailableSource(SoundType::Default);
    op->audioSource = source;
  }
  source->SetVolume(1);
  source->SetPitch(1);
  source->SetVolume(op->volume);
  bool waitedStartFrame = false;
  bool delayed = false;
  bool loopSetUp = false;
  bool fadeInStarted = false;
  bool justStarted = false;
  float fadeInLeft = 0;
  int loopsLeft = 0;

  while (true) {
    source = op->audioSource.Get();
    if (op->isCompleted || !source) break;
    // Time does not advance while waiting here, so op->time stands still during a pause. The wait
    // for a clip has no limit; it ends when a clip is set, the operation completes or the source
    // is gone.
    if (op->isPaused || !source->GetClip()) {
      co_await engine::EndOfFrame{};
      continue;
    }
    if (!op->isPlaying && !op->isPaused) {
      // The first pass runs before the caller has received the operation. Waiting until the end of
      // that frame gives the caller time to set delay, loop or fades on it before they are read.
      if (!waitedStartFrame && engine::Time::FrameCount() == startFrame) {
        waitedStartFrame = true;
        co_await engine::EndOfFrame{};
        continue;
      }
      // Set before the delay is waited out, so from here on SetDelayed refuses to restart the
      // operation.
      op->isPlaying = true;
      if (op->randomPitch) source->SetPitch(DrawPitch(*op));
      if (op->delayTime > 0 && !delayed) {
        delayed = true;
        co_await engine::WaitForSecondsRealtime(op->delayTime);
        source = op->audioSource.Get();
        if (op->isCompleted || !source) continue;
      }
      source->Play();
      source->SetTime(op->startAt);
      op->time = op->startAt;
      total = 0;
      justStarted = true;
      OnOperationChanged.Raise(Change::Started, *op);
    }
    if (!loopSetUp) {
      // The loop count is taken over once, after the start frame; a later change of op->loop does
      // not alter the repeats still to come.
      loopSetUp = true;
      loopsLeft = op->loop;
      if ((op->loop > 0 || op->loop == -1) && !op->hasSpecialLoop) source->Loop = true;
    }
    // The frame's delta covers time before the clip started, so the starting pass counts 0
    // instead.
    const float dt = justStarted ? 0.0f : FrameSeconds();
    justStarted = false;

    // Fade-in: the volume rises while the clip plays on.
    if (!fadeInStarted && op->fadeIn > 0 && op->time < op->fadeIn + std::numeric_limits<float>::epsilon()) {
      fadeInStarted = true;
      fadeInLeft = op->fadeIn;
      source->SetVolume(0);
    }
    if (fadeInStarted && fadeInLeft > 0 && source->GetVolume() < op->volume) {
      // The rise is measured against full volume, not the target. With fadeIn 2 and volume 0.5 it
      // gains 0.5 per second and reaches its target after 1 second.
      source->SetVolume(std::min(op->volume, source->GetVolume() + dt / op->fadeIn));
      fadeInLeft -= dt;
    }

    // Fade-out, run to its end here.
    if (op->fadeOutAt > 0) {
      const float clipLength = source->GetClip() ? source->GetClip()->Length() : 0.0f;
      total = op->time - op->startAt;
      float delay = op->fadeOutAt - op->time;
      // A fade point inside the clip that is still ahead is waited for.
      if (source->GetClip() && op->fadeOutAt <= clipLength) {
        // This inner loop keeps the time itself, because the counting at the bottom of the outer
        // loop is not reached while it waits. Paused frames do not shorten the delay.
        while (delay > 0 && source->GetClip() && !op->isCompleted) {
          if (!op->isPaused) {
            const float step = FrameSeconds();
            delay -= step;
            total += step;
            op->time = total + op->startAt;
          }
          co_await engine::EndOfFrame{};
          source = op->audioSource.Get();
          if (!source) break;
        }
      }
      if (op->isCompleted || !source) continue;
      float fadeLength = Settings()->DefaultFadeDuration;
      if (!source->GetClip()) {
        op->fadeOutAt = 0;
      } else {
        const float remainder = clipLength - total - op->startAt;
        // Keeps the fade within what is left of the clip. With a default fade of 2 seconds, a 10
        // second clip and a fade point at 9, the remainder is 1 and the fade lasts 0.4 seconds.
        if (fadeLength > remainder) fadeLength = 0.4f * remainder;
        OnOperationChanged.Raise(Change::FadeStarted, *op);
        float fadeLeft = fadeLength;
        while (fadeLeft > 0 && source->GetVolume() > 0 && !op->isCompleted) {
          if (!op->isPaused) {
            const float step = FrameSeconds();
            // The step is a share of full volume, so a quieter sound reaches silence early: from
            // 0.5 with a fade length of 1 second it takes half a second.
            source->SetVolume(source->GetVolume() - step / fadeLength);
            total += step;
            op->time = total + op->startAt;
            fadeLeft -= step;
          }
          co_await engine::EndOfFrame{};
          source = op->audioSource.Get();
          if (!source) break;
        }
        if (source && !op->isCompleted) {
          source->SetVolume(0);
          op->isCompleted = true;
          Ext::Stop(op, true);
          op->fadeOutAt = 0;
        }
        continue;
      }
    }

    if (op->isPaused) {
      co_await engine::EndOfFrame{};
      continue;
    }
    total += dt;
    op->time = total + op->startAt;

    const float clipLength = source->GetClip()->Length();
    const float loopPoint = op->hasSpecialLoop ? op->loopAt : clipLength;
    // The pass that starts the clip has dt 0 and must not count as reaching the end, even if
    // startAt already lies there. A loop point of 0 or less is let through, so an empty clip still
    // finishes.
    if (op->time >= loopPoint && (dt > 0 || loopPoint <= 0)) {
      if (loopsLeft == -1) {
        if (!source->Loop || !source->IsPlaying()) {
          if (op->randomPitch) source->SetPitch(DrawPitch(*op));
          source->Play();
        }
        op->time = source->GetTime();
        total = 0;
        OnOperationChanged.Raise(Change::LoopPoint, *op);
        if (op->onLoopPointReached) op->onLoopPointReached();
      } else if (loopsLeft > 1) {
        // The count is the total number of plays. With loop 3, the first end leaves 2, the second
        // leaves 1 and the third goes to the branch below, so the clip is heard three times; 0 and
        // 1 both play once.
        --loopsLeft;
        if (op->isPaused && source->IsPlaying()) source->Pause();
        if (!source->IsPlaying()) source->Play();
        source->SetTime(op->startAt);
        op->time = op->startAt;
        total = 0;
        source->SetVolume(op->volume);
        OnOperationChanged.Raise(Change::LoopPoint, *op);
        if (op->onLoopPointReached) op->onLoopPointReached();
      } else {
        loopsLeft = 0;
        // Needed because the source may have Loop set and would otherwise carry on by itself.
        source->Stop();
        op->isCompleted = true;
      }
    }
    co_await engine::EndOfFrame{};
  }

  // Completion: the source goes back to its pool as it was.
  engine::AudioSource* done = op->audioSource.Get();
  // Raised before the source is cleared, so listeners can still read its clip and volume.
  OnOperationChanged.Raise(Change::Completed, *op);
  if (done) {
    done->Stop();
    ReleaseSource(done);
    done->SetVolume(1);
    done->SetPitch(1);
    // Without this GetAvailableSource would pass the source over as taken. It also applies to a
    // source the caller supplied, which loses its clip, volume, pitch and loop setting.
    done->SetClip(nullptr);
    done->Loop = false;
  }
  // These flags must be set before RemoveFromDictionaries, which uses them to recognise that the
  // routine being removed is the one now running and must not be stopped.
  op->isActive = false;
  op->isCompleted = true;
  op->isPlaying = false;
  // Runs while the operation is still registered, so a callback can find it in Operations(), but
  // its source has already been cleared.
  if (op->notifyEvents && op->onComplete) op->onComplete();
  // A temporary operation stays in the maps. For others, a related operation that neither started
  // nor plays is removed along with this one.
  if (!op->isTemporaryOperation) {
    if (auto related = op->relatedOperation.lock())
      if (!related->isStarted && !related->isPlaying) RemoveFromDictionaries(related->audioSource.Get(), related);
    RemoveFromDictionaries(done, op);
  }
}

// Looks under the given source first, then searches by owner, since the operation may have changed
// source or the source may be null.
void Sonvale::RemoveFromDictionaries(engine::AudioSource* source, const SoundOperationPtr& operation) {
  if (!operation) return;
  auto it = _soundRoutines.find(source);
  if (it == _soundRoutines.end() || it->second.Owner.lock() != operation)
    it = std::find_if(_soundRoutines.begin(), _soundRoutines.end(),
                      [&](const auto& entry) { return entry.second.Owner.lock() == operation; });
  // Only the operation's own routine: a later sound on the same source keeps its routine.
  if (it != _soundRoutines.end() && it->second.Owner.lock() == operation) {
    // Copied out because erasing the entry destroys the stored handle.
    engine::RoutineHandle handle = it->second.Handle;
    _soundRoutines.erase(it);
    // The routine that completes is still on the stack; it ends by itself.
    if (!(operation->isCompleted && !operation->isActive)) engine::Routines::Stop(handle);
  }
  auto op = _soundOperations.find(operation->operationID);
  // Ids are reused, so a newer operation may sit under this id; comparing the pointers keeps it
  // registered.
  if (op != _soundOperations.end() && op->second == operation) _soundOperations.erase(op);
}

// Restarts an operation that has not begun to play, so that a new routine reads the changed delay.
// The old routine is stopped and its entry erased first; otherwise two routines would drive the
// same operation and StartRoutine would not record the new one.
void Sonvale::SetDelayed(const SoundOperationPtr& operation) {
  if (!operation || operation->delayTime <= 0 || operation->isCompleted || operation->isPlaying) return;
  engine::AudioSource* source = operation->audioSource.Get();
  auto it = _soundOperations.find(operation->operationID);
  if (it != _soundOperations.end() && it->second == operation) {
    operation->isPlaying = false;
    if (source) source->Stop();
    auto r = _soundRoutines.find(source);
    if (r != _soundRoutines.end()) {
      engine::Routines::Stop(r->second.Handle);
      _soundRoutines.erase(r);
    }
  }
  StartRoutine(operation, source);
}

// Works on the registered operation with the same id. Playback picks up a value above 0 on a later
// pass; an id that is not registered is ignored.
void Sonvale::FadeOut(const SoundOperationPtr& operation) {
  if (!operation) return;
  auto it = _soundOperations.find(operation->operationID);
  if (it != _soundOperations.end()) it->second->fadeOutAt = operation->fadeOutAt;
}

// Tries the clips already loaded, then the dictionary, and loads from resources only when no
// dictionary is set. Loading takes time, so that call returns null; once the clip is cached, the
// same name returns an operation.
SoundOperationPtr Sonvale::PlayThis(const std::string& fileName, engine::AudioSource* source, SoundType soundType,
                                    SonvaleGroup* soundGroup) {
  SonvaleSettings* settings = Settings();
  if (settings->AudioService.isStubService) {
    LogWrapper::Warning("You are using sonvale as stub, don't expect any sound");
    return nullptr;
  }
  auto cached = _cachedClips.find(fileName);
  if (cached != _cachedClips.end()) return PlayAudioClip(cached->second, source, soundType, soundGroup, nullptr);
  if (settings->SonvaleDictionary) return PlayIfItsOnDictionary(fileName, source, soundType);
  LogWrapper::Error(
      "You're trying to use Sonvale with strings/enums but you don't have a SonvaleDictionary set in your settings "
      "file \n");
  StartCoroutine(LoadFromResources(fileName, source, soundType, soundGroup));
  return nullptr;
}

// The name is a copy and the source a Ref because the caller has long returned when loading ends.
// If the source was destroyed meanwhile, PlayAudioClip picks one from the pool. soundGroup is a
// plain pointer and must outlive the load.
engine::Routine Sonvale::LoadFromResources(std::string fileName, engine::Ref<engine::AudioSource> source,
                                           SoundType soundType, SonvaleGroup* soundGroup) {
  std::shared_ptr<engine::AudioClip> clip = co_await engine::AudioClip::LoadAsync(fileName);
  if (!clip) {
    LogWrapper::Error("We tried to find this in resources folder. with no luck");
    co_return;
  }
  _cachedClips[fileName] = clip;
  LogWrapper::Error("Playing from a resource folder does not return a sound operation\n");
  PlayAudioClip(clip, source.Get(), soundType, soundGroup, nullptr);
}

SoundOperationPtr Sonvale::PlayIfItsOnDictionary(const std::string& query, engine::AudioSource* source,
                                                 SoundType soundType) {
  SonvaleSettings* settings = Settings();
  if (!settings->SonvaleDictionary || !settings->SonvaleDictionary->Catalog) {
    LogWrapper::Error(
        "You're trying to use Sonvale with strings/enums but your SonvaleDictionary catalog have null values");
    return nullptr;
  }
  const auto* value = settings->SonvaleDictionary->Catalog->Find(query);
  // Find returns a pointer to the stored value, so a missing key and a key with a null sub group
  // are separate cases.
  if (!value) {
    LogWrapper::Error("Could not find this item on dictionary");
    return nullptr;
  }
  if (!*value) {
    LogWrapper::Error("You're trying to play a sub group but dictionary value is null with key: " + query);
    return nullptr;
  }
  SonvaleSubGroup* sub = value->get();
  if (sub->data.empty()) {
    LogWrapper::Error("You're trying to play a sub group with no clip selected" + sub->groupName);
    return nullptr;
  }
  if (sub->data.size() == 1) return PlayThis(*sub->data.front(), source, soundType);
  SonvaleSingleData* chosen = sub->SelectFromGroup(-1);
  if (!chosen) {
    LogWrapper::Error("The clip selected from the group is somehow null" + sub->groupName);
    return nullptr;
  }
  return PlayThis(*chosen, source, soundType);
}

// Unlike the file name version, this has no fallback to resources: without groups or a dictionary
// it logs and returns null.
SoundOperationPtr Sonvale::PlayCatalogName(const std::string& name, engine::AudioSource* source, SoundType soundType) {
  SonvaleSettings* settings = Settings();
  if (settings->sonvaleGroups.empty()) {
    LogWrapper::Error("Sonvale setting is null or don't have any sonvale groups");
    return nullptr;
  }
  if (!settings->SonvaleDictionary) {
    LogWrapper::Error(
        "You're trying to use Sonvale with strings/enums but you don't have a SonvaleDictionary set in your settings "
        "file");
    return nullptr;
  }
  return PlayIfItsOnDictionary(name, source, soundType);
}

// Translates the catalog name into the clip name of the sub group's first entry, or its resource
// name if it has no clip, and stops by that name.
void Sonvale::StopCatalogName(const std::string& name) {
  SonvaleSettings* settings = Settings();
  if (!settings->SonvaleDictionary) {
    LogWrapper::Error(
        "You're trying to stop a sound with a string/enum but you don't have specified SonvaleDictionary");
    return;
  }
  const auto& catalog = settings->SonvaleDictionary->Catalog;
  if (!catalog || catalog->Empty()) {
    LogWrapper::Error(
        "You're trying to stop a sound with a string/enum but you don't have a catalog in SonvaleDictionary");
    return;
  }
  const auto* value = catalog->Find(name);
  if (!value) {
    LogWrapper::Warning("We couldn't find a valid sound operation to stop");
    return;
  }
  if (!*value || (*value)->data.empty()) return;
  const SonvaleSingleData& first = *(*value)->data.front();
  if (first.clip)
    StopThis(first.clip->Name());
  else if (!first.ResourceName.empty())
    StopThis(first.ResourceName);
}

// Stops each registered source whose clip has this name, so several may stop at once. Only the
// sources are touched; the operations stay registered until their routines end.
void Sonvale::StopThis(const std::string& filename) {
  if (_soundOperations.empty()) {
    LogWrapper::Warning("We couldn't find a valid sound operation to stop");
    return;
  }
  for (const auto& [id, op] : _soundOperations) {
    engine::AudioSource* source = op->audioSource.Get();
    if (source && source->GetClip() && source->GetClip()->Name() == filename) source->Stop();
  }
}

void Sonvale::StopThis(const SoundOperationPtr& operation, bool notify) { Ext::Stop(operation, notify); }

// Matches the clip object itself rather than its name, and stops the operation as well as the
// source.
void Sonvale::StopAudioClip(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) return;
  // Copied: stopping never removes at once, but a callback might start sounds.
  std::vector<SoundOperationPtr> ops;
  for (const auto& [id, op] : _soundOperations) ops.push_back(op);
  for (const auto& op : ops) {
    engine::AudioSource* source = op->audioSource.Get();
    if (!source || source->GetClip() != clip) continue;
    Ext::Stop(op, true);
    source->Stop();
  }
}

// Reaches only operations registered now. _isPaused merely answers IsPaused(); starting a sound
// does not check it.
void Sonvale::PauseAll() {
  for (const auto& [id, op] : _soundOperations) {
    op->isPlaying = false;
    op->isPaused = true;
    if (engine::AudioSource* source = op->audioSource.Get()) source->Pause();
  }
  _isPaused = true;
}

void Sonvale::UnPauseAll() {
  for (const auto& [id, op] : _soundOperations) {
    // Playback treats an operation that is neither playing nor paused as not yet started, and
    // would begin it again from startAt if this stayed false.
    op->isPlaying = true;
    op->isPaused = false;
    if (engine::AudioSource* source = op->audioSource.Get()) source->Play();
  }
  _isPaused = false;
}

void Sonvale::ToggleMuteAllAudio(bool mute) {
  ToggleMuteMusic(mute);
  ToggleMuteSfx(mute);
}

void Sonvale::ToggleMuteAllAudioSources(bool mute) {
  for (const auto& ref : _audioSources)
    if (engine::AudioSource* s = ref.Get()) s->Mute = mute;
}

void Sonvale::ToggleMuteAllMusicSources(bool mute) {
  for (const auto& ref : _musicSources)
    if (engine::AudioSource* s = ref.Get()) s->Mute = mute;
}

namespace {
// Mutes to -80 dB keeping the level, or puts the kept level back (a kept level below -60 dB means
// the mute was taken from near silence: it comes back at 0 dB).
void ToggleMixer(const std::shared_ptr<engine::AudioMixerGroup>& group, const std::string& parameter, bool mute,
                 float& kept) {
  auto mixer = group ? group->Mixer() : nullptr;
  if (!mixer) return;
  if (mute) {
    float level;
    // A failed read leaves the kept level alone. Muting at -10 keeps -10 and brings it back;
    // muting twice keeps -80, which the unmute below turns into 0.
    if (mixer->GetFloat(parameter, level)) kept = level;
    mixer->SetFloat(parameter, kMutedDB);
  } else {
    if (kept < -60) kept = 0;
    mixer->SetFloat(parameter, kept);
  }
}
}  // namespace

void Sonvale::ToggleMuteMusic(bool mute) {
  ToggleMixer(MusicGroup(), Settings()->exposedMusicMixerValue, mute, _volumeDBTemp[1]);
  ToggleMuteAllMusicSources(mute);
  _isMusicMuted = mute;
}

void Sonvale::ToggleMuteSfx(bool mute) {
  ToggleMixer(EffectsGroup(), Settings()->exposedSfxMixerValue, mute, _volumeDBTemp[0]);
  // Effects sources are muted one by one only if the mixer setup cannot do it, whereas
  // ToggleMuteMusic always mutes its sources too.
  if (!IsMixerAndExposedValuesSetCorrectlyForSfx()) ToggleMuteAllAudioSources(mute);
  _isSfxMuted = mute;
}

bool Sonvale::IsMixerAndExposedValuesSetCorrectlyForSfx() const {
  SonvaleSettings* s = Settings();
  auto group = EffectsGroup();
  auto mixer = group ? group->Mixer() : nullptr;
  if (!mixer) return false;
  // Output is tested for null first, since an unset mixer group in the settings would otherwise
  // compare equal to a missing output.
  auto output = mixer->GetOutputAudioMixerGroup();
  if (output && output == s->defaultMixer && !s->exposedMixerValue.empty()) return true;
  return output && output == s->sfxMixer && !s->exposedSfxMixerValue.empty();
}

// The level goes to the mixer in decibels and unclamped. Without a group or mixer the call does
// nothing.
void Sonvale::SetSfxVolume(float dB) {
  auto group = EffectsGroup();
  if (auto mixer = group ? group->Mixer() : nullptr) mixer->SetFloat(Settings()->exposedSfxMixerValue, dB);
}

void Sonvale::SetMusicVolume(float dB) {
  auto group = MusicGroup();
  if (auto mixer = group ? group->Mixer() : nullptr) mixer->SetFloat(Settings()->exposedMusicMixerValue, dB);
}

void Sonvale::Vibrate() {
  if (_vibrationsAreEnabled) ++_vibrationCount;
}

// The caller owns the group; it is not added to the settings.
std::shared_ptr<SonvaleGroup> Sonvale::CreateLevelGroup() {
  auto group = std::make_shared<SonvaleGroup>();
  group->IsGlobalGroup = false;
  return group;
}

}  // namespace Orbelwick::Sonvale
