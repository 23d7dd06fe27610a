// The authored sound data: the game's file loads whole, every sound the game names resolves to a
// clip, and broken data is logged and falls back to the defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SoundFixture.h"
#include "common/Enums.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"
#include "sound/SoundManager.h"
#include "sound/sonvale/SonvaleSettings.h"

using namespace Orbelwick::Sonvale;

namespace {

// Loads authored sound data and checks the result, from two sources: the game's real settings,
// which must be complete, and small texts written by FromText, which are broken on purpose. For
// the real data, the names used by the game are resolved down to clips with a length. For the
// broken data, a usable settings object must still come back, with defaults in place of the bad
// values and a log entry telling what was wrong.
class SonvaleSettingsTest : public SoundTest {
 protected:
  std::shared_ptr<SonvaleSettings> FromText(const std::string& text) {
    const auto file = _dataDir / "SonvaleSettings.json";
    // The stream is a temporary, closed and flushed at the end of this statement, so Load reads
    // the whole text.
    std::ofstream(file) << text;
    return SonvaleSettings::Load(file);
  }
};

TEST_F(SonvaleSettingsTest, TheGamesDataLoadsWithoutAComplaint) {
  // Opened before the settings are fetched, so that anything logged by that call is caught and
  // reported as a failure.
  engine::LogCapture log;
  SonvaleSettings* s = Sonvale::Settings();
  for (const auto& e : log.Entries()) ADD_FAILURE() << e.Text;
  EXPECT_TRUE(s->sfxMixer && s->musicMixer && s->defaultMixer);
  EXPECT_EQ(s->InitialSourceCount, 5);
  ASSERT_TRUE(s->SonvaleDictionary && s->SonvaleDictionary->Catalog);
  EXPECT_FALSE(s->SonvaleDictionary->Catalog->Empty());
  // A null value marks a catalog name whose path led to no sub-group.
  for (const auto& [key, sub] : s->SonvaleDictionary->Catalog->Items()) EXPECT_TRUE(sub) << key;
}

// Every sub-group the manager's tables, the heroes and the enemies name has a sound with a clip.
TEST_F(SonvaleSettingsTest, EverySoundTheGameNamesHasAClip) {
  SonvaleSettings* s = Sonvale::Settings();
  // An ASSERT in here leaves only the lambda, so one missing group does not keep the names after
  // it from being checked.
  auto expectClip = [&](const std::string& group, int index) {
    SonvaleGroup* g = s->FindGroup(group);
    ASSERT_TRUE(g) << group;
    SonvaleSubGroup* sub = g->SubGroup(index);
    ASSERT_TRUE(sub) << group << "/" << index;
    ASSERT_FALSE(sub->data.empty()) << group << "/" << index;
    for (const auto& sound : sub->data) EXPECT_TRUE(sound->clip && sound->clip->Length() > 0) << group << "/" << index;
    EXPECT_FALSE(sub->playInSequence) << group << "/" << index << " would never play through Play";
  };
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) expectClip("UI", i);
  for (int i : {1, 2, 3}) expectClip("Slide", i);
  for (int i : {0, 1, 2, 3}) expectClip("New", i);
  expectClip("USD", 0);
  for (int i = 3; i <= 15; ++i)
    if (i != 13) expectClip("Gameplay", i);
  expectClip("LevelComplete", 0);
  expectClip("Boss", 0);
  expectClip("Boss", 1);
  // The bound is written out by hand; an enemy numbered 24 or higher is not covered until it is
  // raised.
  for (int kind = 0; kind < 24; ++kind)
    expectClip("Enemy_" + engine::EnumToString(static_cast<Enums::EnemyName>(kind)), 1);
  std::ifstream in(engine::Application::ContentPath() / "design" / "characters.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  int heroes = 0;
  while ((at = text.find("\"CharacterSonvaleGroup\": \"", at)) != std::string::npos) {
    // 26 is the length of the search text, quotes, colon and space included, so `at` now points at
    // the first letter of the group name.
    at += 26;
    const std::string group = text.substr(at, text.find('"', at) - at);
    expectClip(group, 0);
    expectClip(group, 1);
    ++heroes;
  }
  // Guards the text search itself: if the file's spacing or key changed, no name would be found
  // and the loop would pass without checking anything.
  EXPECT_GT(heroes, 10);
  SonvaleGroup* music = s->FindGroup("Background");
  ASSERT_TRUE(music);
  ASSERT_EQ(music->Music.size(), 3u);
  for (const auto& track : music->Music) EXPECT_TRUE(track->clip && track->clip->Length() > 30);
}

TEST_F(SonvaleSettingsTest, AMissingOrBrokenFileIsLoggedAndTheDefaultsPlayNothing) {
  // An empty file, malformed JSON, and valid JSON whose root is an array instead of an object.
  for (const char* text : {"", "{ not json", "[1, 2]"}) {
    SCOPED_TRACE(text);
    // A fresh capture for each text, so a message from an earlier one cannot satisfy the check.
    engine::LogCapture log;
    auto s = FromText(text);
    ASSERT_TRUE(s);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the library plays nothing authored"));
    EXPECT_TRUE(s->sonvaleGroups.empty());
    EXPECT_EQ(s->InitialSourceCount, 5);
    EXPECT_FLOAT_EQ(s->DefaultFadeDuration, 3);
    EXPECT_FLOAT_EQ(s->DefaultRandomRangeForPitch.minValue, 0.95f);
  }
  engine::LogCapture log;
  auto missing = SonvaleSettings::Load(_dataDir / "nope.json");
  EXPECT_TRUE(log.Contains("are missing"));
}

TEST_F(SonvaleSettingsTest, ABrokenFieldKeepsItsDefaultAndTheRestLoads) {
  engine::LogCapture log;
  // One text mixes good and bad fields, to show that a bad one costs only itself.
  auto s = FromText(R"({
    "Mixers": [{"name": "M", "exposed": {"Fx": -6}, "groups": ["Fx"]}],
    "sfxMixer": "M/Fx", "musicMixer": "M/Nope",
    "InitialSourceCount": "many", "DefaultFadeDuration": -1, "DefaultRandomRangeForPitch": [1.2, 0.8],
    "AudioService": {"LogInfo": "LOUD"},
    "sonvaleGroups": [
      {"groupName": "G", "SubGroups": [
        {"groupName": "S", "useRandom": "yes", "data": [{"clip": "no_such_clip"}, {"clip": "ui_play_button", "randomWeight": "big"}]}]},
      {"groupName": "G"}],
    "SonvaleDictionary": {"keyData": ["A", "B", "C"], "valueData": ["G/0", "G/7"]}
  })");
  EXPECT_TRUE(s->sfxMixer);
  EXPECT_FALSE(s->musicMixer);
  EXPECT_TRUE(log.Contains("musicMixer names the mixer group 'M/Nope'"));
  EXPECT_EQ(s->InitialSourceCount, 5);
  EXPECT_TRUE(log.Contains("InitialSourceCount should be a whole number"));
  EXPECT_FLOAT_EQ(s->DefaultFadeDuration, 3);
  // The range is authored upside down, 1.2 to 0.8, and is dropped as a whole: the maximum is the
  // default 1.05, not a swapped 1.2.
  EXPECT_FLOAT_EQ(s->DefaultRandomRangeForPitch.maxValue, 1.05f);
  EXPECT_EQ(s->AudioService.LogInfo, SonvaleLogInfo::WARN);
  ASSERT_EQ(s->sonvaleGroups.size(), 1u);
  EXPECT_TRUE(log.Contains("group 'G' is authored twice"));
  // The first G is the one kept; the repeat has no sub-groups, so this lookup would fail if it had
  // replaced the first.
  SonvaleSubGroup* sub = s->FindGroup("G")->SubGroup(0);
  ASSERT_TRUE(sub);
  EXPECT_FALSE(sub->useRandom);
  // The sound with the unknown clip stays in the list with a null clip, so the entry behind it
  // keeps index 1.
  ASSERT_EQ(sub->data.size(), 2u);
  EXPECT_FALSE(sub->data[0]->clip);
  EXPECT_TRUE(log.Contains("names the clip 'no_such_clip' that the clip manifest lacks"));
  EXPECT_TRUE(sub->data[1]->clip);
  EXPECT_FLOAT_EQ(sub->data[1]->randomWeight, 1);
  EXPECT_EQ(sub->sfxMixerGroup, nullptr);
  const auto& catalog = s->SonvaleDictionary->Catalog;
  EXPECT_EQ(catalog->Items().size(), 2u) << "the key without a value is dropped";
  ASSERT_TRUE(catalog->Find("A"));
  EXPECT_EQ(catalog->Find("A")->get(), sub);
  ASSERT_TRUE(catalog->Find("B"));
  // B is in the catalog but holds a null sub-group: Find returns null only for a key that is
  // absent, so callers have to test both the pointer and what it points to.
  EXPECT_EQ(*catalog->Find("B"), nullptr);
  EXPECT_TRUE(log.Contains("valueData 'G/7' names no sub-group"));
}

}  // namespace
