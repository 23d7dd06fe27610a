/*
 * Gives each sound test a known starting state and a way to read mixer levels. Set-up runs the
 * engine's own first and teardown runs it last, so the sound steps happen with the engine up.
 * Preferences are wiped at both ends, so a switch saved by one test does not reach the next.
 */
#pragma once
// A fresh engine with the game's authored sound data, the library's draws seeded, and the player's
// sound switches on.
#include "../platform/engine/EngineTest.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/PlayerPrefs.h"
#include "sound/sonvale/Sonvale.h"
#include "sound/sonvale/SonvaleSubGroup.h"

class SoundTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::PlayerPrefs::DeleteAll();
    engine::AudioClip::ReloadManifest();
    Orbelwick::Sonvale::Sonvale::SetSettings(nullptr);
    Orbelwick::Sonvale::SonvaleSubGroup::Random().Seed(7);
  }
  void TearDown() override {
    engine::PlayerPrefs::DeleteAll();
    Orbelwick::Sonvale::Sonvale::SetSettings(nullptr);
    EngineTest::TearDown();
  }
  static Orbelwick::Sonvale::Sonvale* Library() { return Orbelwick::Sonvale::Sonvale::Instance(); }
  // Returns 1 as well when the mixer or the parameter is missing.
  static float MixerLevel(const char* parameter) {
    float v = 1;
    auto mixer = engine::AudioMixer::Find("SonvaleMixer");
    if (!mixer || !mixer->GetFloat(parameter, v)) return 1;
    return v;
  }
};
