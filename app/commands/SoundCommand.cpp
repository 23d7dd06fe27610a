// `game sound` plays a menu visit and a hunt match's sound script through the sound manager on the
// virtual clock and prints every sound operation as it starts, loops, fades and completes: its
// sub-group, clip, volume in dB, mixer level and how much of its source pool is in use. --settings
// prints the player's music and effects switches and what they do to the music and the mixers;
// --music / --effects on|off change the switches first (kept in the data directory).
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "GameApp.h"
#include "GameCommand.h"
#include "common/GameContext.h"
#include "common/MatchEvents.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "sound/SoundManager.h"
#include "sound/SoundSettings.h"
#include "sound/sonvale/Sonvale.h"

namespace {

using Orbelwick::Sonvale::Sonvale;
using Orbelwick::Sonvale::SoundOperation;

// MusicOn and EffectsOn stay empty when not typed, which leaves the player's stored switches as
// they are; false is a real request to switch off.
struct Options {
  double Seconds = 14;
  bool Settings = false;
  std::optional<bool> MusicOn;
  std::optional<bool> EffectsOn;
  BootSpec Boot;
};

OptionTable Table(Options& o) {
  OptionTable t;
  // Builds one handler for both switches. The name is captured by value because the handler
  // outlives this call, while field refers into o, so o must still exist when the arguments are
  // parsed.
  auto onOff = [](const std::string& name, std::optional<bool>& field) {
    return [name, &field](const std::string& v) {
      // Any other word returns the message before field is touched, so a rejected value never
      // counts as a request to switch.
      if (v != "on" && v != "off") return name + " takes on or off, not \"" + v + "\"";
      field = v == "on";
      return std::string();
    };
  };
  t.Number("--seconds", "S", "how long to play the script (default 14; the match ends at 12 s)",
           [&o](double n) {
             o.Seconds = n;
             return n <= 0 || n > 600 ? "--seconds must be above 0 and at most 600" : "";
           })
      .Flag("--settings", "print the music and effects switches and their effect, play nothing",
            [&o] { o.Settings = true; })
      .Text("--music", "on|off", "switch the music on or off first (kept)", onOff("--music", o.MusicOn))
      .Text("--effects", "on|off", "switch the sound effects on or off first (kept)", onOff("--effects", o.EffectsOn));
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

// The table lives only for the duration of the Parse call, so its references into the local
// Options are gone before that struct is returned by value.
std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("sound", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

// Converts a linear volume to decibels as 20 * log10: 1 gives 0.0 dB and 0.5 gives -6.0 dB. The
// floor at 0.0001 is exactly where the formula reaches -80, and it keeps zero away from the
// logarithm, which would yield minus infinity.
std::string DB(float linear) {
  if (linear <= 0.0001f) return "-80.0 dB";
  return fmt::format("{:.1f} dB", 20 * std::log10(linear));
}

// Each group's level is read through the parameter its mixer exposes, so the group is compared
// with the music and effects groups first and any other falls back to the general parameter. A
// null group, or one without a mixer, reads "no mixer".
std::string MixerLevel(const std::shared_ptr<engine::AudioMixerGroup>& group) {
  Orbelwick::Sonvale::SonvaleSettings* s = Sonvale::Settings();
  auto mixer = group ? group->Mixer() : nullptr;
  if (!mixer) return "no mixer";
  const std::string& parameter = group == s->musicMixer ? s->exposedMusicMixerValue
                                 : group == s->sfxMixer ? s->exposedSfxMixerValue
                                                        : s->exposedMixerValue;
  float level = 0;
  if (!mixer->GetFloat(parameter, level)) return group->Name() + " (no exposed level)";
  return fmt::format("{} {:.1f} dB", group->Name(), level);
}

// A source counts as busy while it holds a clip, whether or not it is audible. Two such sources in
// a pool of ten print "2/10".
std::string PoolUse(const std::vector<engine::Ref<engine::AudioSource>>& pool) {
  int busy = 0;
  for (const auto& s : pool)
    if (s && s->GetClip()) ++busy;
  return fmt::format("{}/{}", busy, pool.size());
}

// Effects are named by their sub-group. A background track has none, so its clip is looked up in
// the background group and named by position, such as "Background/Music[1]"; if two entries share
// a clip, the lower index is printed. An operation that fits neither reads "-".
std::string SoundOf(const SoundOperation& op) {
  if (op.subGroup) return op.subGroup->DisplayName();
  SoundManager* manager = SoundManager::Instance();
  engine::AudioSource* source = op.audioSource.Get();
  if (manager && manager->BackgroundSonvaleGroup && source && source->GetClip())
    for (size_t i = 0; i < manager->BackgroundSonvaleGroup->Music.size(); ++i)
      if (manager->BackgroundSonvaleGroup->Music[i]->clip == source->GetClip())
        return fmt::format("Background/Music[{}]", i);
  return "-";
}

// Needs an existing SoundManager, because the music volume is read from it. Run therefore calls
// this only after creating the manager and applying --music and --effects, so the printed state
// includes them.
void PrintSettings() {
  SoundManager* manager = SoundManager::Instance();
  Orbelwick::Sonvale::SonvaleSettings* s = Sonvale::Settings();
  std::printf("Sound settings\n");
  std::printf("  Music:   %s\n", SoundSettings::IsMusicInActive() ? "off" : "on");
  std::printf("  Effects: %s\n", SoundSettings::IsSFXInActive() ? "off" : "on");
  std::printf("  music volume: %s (the track's source; %s)\n", DB(manager->BgVolume()).c_str(),
              SoundSettings::IsMusicInActive() ? "music plays silently" : "music plays at full volume");
  std::printf("  effects: %s\n", SoundSettings::IsSFXInActive()
                                     ? "menu, match, hero, enemy and boss sounds play nothing"
                                     : "every effect plays");
  std::printf("  mixers: %s, %s, %s\n", MixerLevel(s->musicMixer).c_str(), MixerLevel(s->sfxMixer).c_str(),
              MixerLevel(s->defaultMixer).c_str());
  std::printf("  pools: %d effects and %d music sources at start, fade length %.1f s, pitch range %.2f..%.2f\n",
              s->InitialSourceCount, s->InitialSourceCount, s->DefaultFadeDuration,
              s->DefaultRandomRangeForPitch.minValue, s->DefaultRandomRangeForPitch.maxValue);
}

// One scripted moment. At counts seconds from the start of the script, not from the start of the
// engine's clock, and Do receives the manager to act on.
struct Step {
  double At;
  const char* What;
  std::function<void(SoundManager&)> Do;
};

int Run(const std::vector<std::string>& argv) {
  std::optional<Options> parsed = Parse(argv);
  if (!parsed) return 2;
  const Options& o = *parsed;
  // The sound manager and the preferences only: nothing boots past the data directory.
  BootSpec boot = o.Boot;
  boot.Until = BootSpec::Stage::DataDir;
  std::string error;
  GameApp::Boot(boot, error);
  // The stored switches are phrased as "inactive", hence the negation: "--music on" stores false.
  // They are set before the manager is created, so it starts with them already in place.
  if (o.MusicOn) SoundSettings::SetMusicInActive(!*o.MusicOn);
  if (o.EffectsOn) SoundSettings::SetSFXInActive(!*o.EffectsOn);
  engine::PlayerPrefs::Save();
  SoundManager* manager = SoundManager::CreateDefault();
  if (!manager) {
    std::fprintf(stderr, "game sound: the sound manager could not be created\n");
    return 1;
  }
  if (o.Settings) {
    PrintSettings();
    return 0;
  }
  std::printf("Music %s, effects %s\n", SoundSettings::IsMusicInActive() ? "off" : "on",
              SoundSettings::IsSFXInActive() ? "off" : "on");
  Sonvale* library = Sonvale::Instance();
  auto print = [library](const char* what, const SoundOperation& op) {
    engine::AudioSource* source = op.audioSource.Get();
    // The operation does not say which pool it came from, so the source is searched for in the
    // music pool. The result picks both the label and the pool whose use is printed.
    const bool music = source && std::find(library->MusicPool().begin(), library->MusicPool().end(),
                                           engine::Ref<engine::AudioSource>(source)) != library->MusicPool().end();
    // An operation without a source is still printed: its clip reads "-", its volume 0 becomes
    // "-80.0 dB" and its mixer "no mixer".
    std::printf("[%6.2fs] #%-3d %-10s %-22s %-26s vol %-9s mixer %-16s %s pool %s\n", engine::Time::UnscaledTime(),
                op.operationID, what, SoundOf(op).c_str(),
                source && source->GetClip() ? source->GetClip()->Name().c_str() : "-",
                DB(source ? source->GetVolume() : 0).c_str(),
                MixerLevel(source ? source->OutputAudioMixerGroup : nullptr).c_str(), music ? "music" : "effects",
                PoolUse(music ? library->MusicPool() : library->EffectsPool()).c_str());
  };
  // Subscribed before the script runs, so the menu track at 0.0 is already reported. The handler
  // refers to print in this scope, and the subscription must be kept in a variable to stay active
  // during the loop.
  auto changes = Sonvale::OnOperationChanged.Subscribe([&](Sonvale::Change change, const SoundOperation& op) {
    switch (change) {
      case Sonvale::Change::Started:
        print("started", op);
        break;
      case Sonvale::Change::LoopPoint:
        // rfind with position 0 is a starts-with test. Loop points of "Hero_" groups, such as the
        // looping walk, are left out because they would flood the output; loops without a
        // sub-group, like background music, are printed.
        if (!op.subGroup || op.subGroup->OwnerGroupName.rfind("Hero_", 0) != 0) print("loop", op);
        break;
      case Sonvale::Change::FadeStarted:
        print("fading", op);
        break;
      case Sonvale::Change::Completed:
        // An operation that ends with notifyEvents off is labelled "stopped" to set it apart from
        // one that ran to its completion.
        print(op.notifyEvents ? "completed" : "stopped", op);
        break;
    }
  });
  using Menu = Enums::MainMenuSoundTypes;
  using Match = Enums::GameplaySoundTypes;
  // Entries must stay in ascending order of At: the loop below looks only at the next one, so an
  // entry placed too late in the list would be held back by those before it.
  const std::vector<Step> script = {
      {0.0, "main menu opens", [](SoundManager& m) { m.PlayBackgroundSound(Enums::BackgroundSoundTypes::Menu); }},
      {0.5, "tab switch", [](SoundManager& m) { m.UISoundPlay(Menu::SectionSelect); }},
      {0.8, "season pass", [](SoundManager& m) { m.UISoundPlay(Menu::SeasonPass); }},
      {1.2, "Grom wheel opens", [](SoundManager& m) { m.UISoundPlay(Menu::GromWheelOpen); }},
      {1.4, "Grom wheel spins", [](SoundManager& m) { m.UISoundPlay(Menu::GromWheelRotate); }},
      {2.0, "play button", [](SoundManager& m) { m.UISoundPlay(Menu::PlayButton); }},
      {3.0, "hunt match starts",
       [](SoundManager&) {
         // The mode reader is installed before the event is raised, so a listener that asks for
         // the mode during OnGameStarted already gets Hunt.
         GameContext::CurrentGameModeReader = [] { return Enums::GameMode::Hunt; };
         MatchEvents::OnGameStarted.Raise();
       }},
      {3.1, "intro", [](SoundManager& m) { m.GameplaySoundPlay(Match::GameStart); }},
      {4.0, "hero walks", [](SoundManager& m) { m.PlaySoundLoop("Hero_Robin", 0); }},
      {5.0, "hero attacks", [](SoundManager& m) { m.PlaySound("Hero_Robin", 1); }},
      {5.4, "hero is hit", [](SoundManager& m) { m.GameplaySoundPlay(Match::Damage); }},
      {5.5, "hero is hit", [](SoundManager& m) { m.GameplaySoundPlay(Match::Damage); }},
      {5.6, "hero is hit", [](SoundManager& m) { m.GameplaySoundPlay(Match::Damage); }},
      {6.0, "hero stops", [](SoundManager& m) { m.GamePlaySoundStop(); }},
      {6.5, "stars collected", [](SoundManager& m) { m.GameplaySoundPlay(Match::CollectStars); }},
      {7.0, "ability chosen", [](SoundManager& m) { m.GameplaySoundPlay(Match::SelectedAbility); }},
      {8.0, "hero walks", [](SoundManager& m) { m.PlaySoundLoop("Hero_Robin", 0); }},
      {9.0, "last seconds", [](SoundManager& m) { m.GameplaySoundPlay(Match::LeftSecond); }},
      {12.0, "match won", [](SoundManager& m) { m.GameEnded(true); }},
  };
  size_t next = 0;
  const float frame = 1.0f / 60.0f;
  // The clock need not stand at zero here, so script times are measured from this value, while the
  // printed stamps show the clock itself.
  const double start = engine::Time::UnscaledTime();
  // Entries later than the requested length are never played: --seconds 4.5 ends after the walk at
  // 4.0 and before the attack at 5.0.
  while (engine::Time::UnscaledTime() - start < o.Seconds) {
    // An inner loop, so that several entries falling due in one frame all run in it. The tolerance
    // absorbs rounding in the summed frames: an entry at 0.5 still fires when 30 steps of 1/60 add
    // up to slightly less.
    while (next < script.size() && engine::Time::UnscaledTime() - start >= script[next].At - 1e-6) {
      std::printf("[%6.2fs] -- %s\n", engine::Time::UnscaledTime(), script[next].What);
      script[next].Do(*manager);
      ++next;
    }
    // Stepping comes after the due entries, so the sounds they request are handled in the same
    // frame. This is also what advances the clock that ends the loop.
    engine::Engine::Step(frame);
  }
  std::printf("After %.1f s: %zu sounds playing; effects pool %s, music pool %s; background track %d\n", o.Seconds,
              library->Operations().size(), PoolUse(library->EffectsPool()).c_str(),
              PoolUse(library->MusicPool()).c_str(), manager->BackgroundTrack());
  // The reader is static and would otherwise go on reporting Hunt after the script is over.
  GameContext::CurrentGameModeReader = nullptr;
  return 0;
}

}  // namespace

GAME_COMMAND("sound", (UsageOf<Options, Table>), Run);
