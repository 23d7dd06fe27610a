/*
 * Builds the sound settings from one JSON file. Load opens and parses the file and hands the
 * object to FromJson, which walks it with a Reader. The Reader's field methods write into
 * variables that already hold their defaults, so an absent or malformed field leaves the default
 * standing. The order of the walk matters: mixers are created first because later fields name
 * their groups, and the sound groups are stored before the name catalog because FindSubGroup
 * resolves the catalog's values among them.
 */
#include "sound/sonvale/SonvaleSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Debug.h"

namespace Orbelwick::Sonvale {
namespace {

using nlohmann::json;

// Reads authored values; a value of the wrong kind is logged with where it was and skipped.
class Reader {
 public:
  // The text given here only labels log messages; nothing is opened by it.
  explicit Reader(std::string from) : _from(std::move(from)) {}

  // Joins place and complaint into one line. A count of 70 in a file a.json gives "Sonvale
  // settings a.json: settings.InitialSourceCount should be between 0 and 64; the default is kept".
  void Bad(const std::string& where, const std::string& what) const {
    engine::Debug::LogError("Sonvale settings {0}: {1} {2}; the default is kept", _from, where, what);
  }
  // The contains test must come before j[key], because reading a missing key of a const json is
  // undefined behaviour. It is also false for a value that is not an object, so such a value
  // leaves `out` alone without a message.
  void Bool(const json& j, const char* key, bool& out, const std::string& where) const {
    if (!j.contains(key)) return;
    if (j[key].is_boolean())
      out = j[key].get<bool>();
    else
      Bad(where + "." + key, "should be true or false");
  }
  // JSON has no literal for infinity, so the text "Infinity" stands in for it. A randomWeight
  // written that way makes GetRandomWeightedIndex pick the sound without a draw.
  void Float(const json& j, const char* key, float& out, const std::string& where) const {
    if (!j.contains(key)) return;
    if (j[key].is_number())
      out = j[key].get<float>();
    else if (j[key].is_string() && j[key].get<std::string>() == "Infinity")
      out = std::numeric_limits<float>::infinity();
    else
      Bad(where + "." + key, "should be a number");
  }
  // A number written with a fraction part, even 2.0, is parsed as floating point and is refused
  // here.
  void Int(const json& j, const char* key, int& out, const std::string& where) const {
    if (!j.contains(key)) return;
    if (j[key].is_number_integer())
      out = j[key].get<int>();
    else
      Bad(where + "." + key, "should be a whole number");
  }
  // Since `out` is untouched on failure, callers that pass an empty local can test it for empty
  // afterwards to cover absent, wrong and blank values together.
  void String(const json& j, const char* key, std::string& out, const std::string& where) const {
    if (!j.contains(key)) return;
    if (j[key].is_string())
      out = j[key].get<std::string>();
    else
      Bad(where + "." + key, "should be a text");
  }
  void Range(const json& j, const char* key, RangedFloat& out, const std::string& where) const {
    if (!j.contains(key)) return;
    const json& v = j[key];
    // The tests run left to right, so the elements are read only once the value is known to be an
    // array of two. Equal bounds such as [1, 1] pass and give a fixed value; [2, 1] is refused.
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() && v[0].get<float>() <= v[1].get<float>())
      out = {v[0].get<float>(), v[1].get<float>()};
    else
      Bad(where + "." + key, "should be [min, max] with min <= max");
  }
  void UseType(const json& j, const char* key, AudioUseType& out, const std::string& where) const {
    if (!j.contains(key)) return;
    // A value that is not a text becomes an empty one, which equals no type name and so ends in
    // the message below the loop.
    const std::string text = j[key].is_string() ? j[key].get<std::string>() : std::string();
    for (AudioUseType t : {AudioUseType::ResourceName, AudioUseType::AudioClip, AudioUseType::Addressables})
      if (text == ToString(t)) {
        out = t;
        return;
      }
    Bad(where + "." + key, "should be ResourceName, AudioClip or Addressables");
  }
  // Matching is by the exact, case-sensitive text of ToString: "WARN" is taken, "warn" is refused.
  void LogLevel(const json& j, const char* key, SonvaleLogInfo& out, const std::string& where) const {
    if (!j.contains(key)) return;
    const std::string text = j[key].is_string() ? j[key].get<std::string>() : std::string();
    for (SonvaleLogInfo l : {SonvaleLogInfo::VERBOSE, SonvaleLogInfo::DEBUG, SonvaleLogInfo::WARN,
                             SonvaleLogInfo::ERROR, SonvaleLogInfo::SURPRESS})
      if (text == ToString(l)) {
        out = l;
        return;
      }
    Bad(where + "." + key, "should be VERBOSE, DEBUG, WARN, ERROR or SURPRESS");
  }
  // "Mixer/Group" of a mixer declared in the same file.
  void MixerGroup(const json& j, const char* key, std::shared_ptr<engine::AudioMixerGroup>& out,
                  const std::string& where) const {
    // FindGroup of the mixer gets everything after the first slash, so a group name may itself
    // hold slashes: "Main/Sfx/Steps" asks the mixer "Main" for "Sfx/Steps". The mixer must already
    // have been created by Mixers. On failure `out` keeps what it held.
    if (!j.contains(key)) return;
    std::string path;
    String(j, key, path, where);
    // A blank text counts as no mixer group and is not reported; a value of the wrong kind was
    // already reported by String.
    if (path.empty()) return;
    const size_t slash = path.find('/');
    auto mixer = slash == std::string::npos ? nullptr : engine::AudioMixer::Find(path.substr(0, slash));
    auto group = mixer ? mixer->FindGroup(path.substr(slash + 1)) : nullptr;
    if (group)
      out = group;
    else
      Bad(where + "." + key, "names the mixer group '" + path + "' that no mixer of the file has");
  }

  // The result is never null. A malformed entry yields a sound with default values, so the sounds
  // after it keep their positions in the list.
  std::shared_ptr<SonvaleSingleData> Sound(const json& j, const std::string& where) const {
    auto sound = std::make_shared<SonvaleSingleData>();
    if (!j.is_object()) {
      Bad(where, "should be an object");
      return sound;
    }
    String(j, "ResourceName", sound->ResourceName, where);
    UseType(j, "usageType", sound->usageType, where);
    // The name goes into a local because the sound stores the loaded clip, not its name.
    std::string clip;
    String(j, "clip", clip, where);
    if (!clip.empty()) {
      // A failed load leaves the clip null but keeps the sound; SonvaleSubGroup::Play refuses to
      // play a chosen sound that has no clip.
      sound->clip = engine::AudioClip::Load(clip);
      if (!sound->clip)
        engine::Debug::LogError(
            "Sonvale settings {0}: {1} names the clip '{2}' that the clip manifest lacks; "
            "the sound has no clip",
            _from, where, clip);
    }
    Float(j, "randomWeight", sound->randomWeight, where);
    // These authored values of pitch and volume last until SelectFromGroup chooses the sound and
    // overwrites them. The item of a basic sub-group is played without that selection, so Play
    // passes it on as authored.
    Float(j, "pitch", sound->pitch, where);
    Float(j, "volume", sound->volume, where);
    Int(j, "loop", sound->loop, where);
    Float(j, "delay", sound->delay, where);
    Float(j, "fadeIn", sound->fadeIn, where);
    Float(j, "fadeOut", sound->fadeOut, where);
    Bool(j, "hasFadeIn", sound->hasFadeIn, where);
    Bool(j, "hasFadeOut", sound->hasFadeOut, where);
    Bool(j, "hasSpecialLoop", sound->hasSpecialLoop, where);
    Range(j, "loopRange", sound->loopRange, where);
    return sound;
  }

  // The presence of "item" decides the class, which has to be settled before the object is made:
  // with it Play is the override that plays the single item, without it Play selects from `data`.
  // The remaining fields are read the same way for both.
  std::shared_ptr<SonvaleSubGroup> SubGroup(const json& j, const std::string& where) const {
    const bool basic = j.is_object() && j.contains("item");
    std::shared_ptr<SonvaleSubGroup> sub;
    if (basic) {
      auto item = std::make_shared<SonvaleBasicSoundItem>();
      item->item = Sound(j["item"], where + ".item");
      sub = item;
    } else {
      sub = std::make_shared<SonvaleSubGroup>();
    }
    // Returning a default sub-group instead of null lets Group set its owner and index without a
    // test.
    if (!j.is_object()) {
      Bad(where, "should be an object");
      return sub;
    }
    String(j, "groupName", sub->groupName, where);
    Range(j, "pitchRange", sub->pitchRange, where);
    Range(j, "volumeRange", sub->volumeRange, where);
    Bool(j, "useRandom", sub->useRandom, where);
    Bool(j, "playInSequence", sub->playInSequence, where);
    Bool(j, "usesMainsfxMixerGroup", sub->usesMainsfxMixerGroup, where);
    Bool(j, "useMixerGroup", sub->useMixerGroup, where);
    UseType(j, "GroupUsageType", sub->GroupUsageType, where);
    MixerGroup(j, "mixerGroup", sub->mixerGroup, where);
    MixerGroup(j, "sfxMixerGroup", sub->sfxMixerGroup, where);
    if (j.contains("data")) {
      if (!j["data"].is_array()) {
        Bad(where + ".data", "should be a list of sounds");
      } else {
        for (size_t i = 0; i < j["data"].size(); ++i)
          sub->data.push_back(Sound(j["data"][i], where + ".data[" + std::to_string(i) + "]"));
      }
    }
    return sub;
  }

  std::shared_ptr<SonvaleGroup> Group(const json& j, const std::string& where) const {
    auto group = std::make_shared<SonvaleGroup>();
    if (!j.is_object()) {
      Bad(where, "should be an object");
      return group;
    }
    String(j, "groupName", group->groupName, where);
    // Both names start out equal, so SetGroupName changes nothing until one of them is altered.
    group->AssetName = group->groupName;
    // Once the name is known, messages point to it instead of the list position, as in "group
    // 'Hero'.SubGroups[2].pitchRange".
    const std::string at = group->groupName.empty() ? where : "group '" + group->groupName + "'";
    Bool(j, "UseSameResourceTypeForGroup", group->UseSameResourceTypeForGroup, at);
    UseType(j, "GroupUsageType", group->GroupUsageType, at);
    Bool(j, "useMixerGroup", group->useMixerGroup, at);
    Bool(j, "IsGlobalGroup", group->IsGlobalGroup, at);
    MixerGroup(j, "mixerGroup", group->mixerGroup, at);
    Bool(j, "hasMusic", group->hasMusic, at);
    MixerGroup(j, "MainMusicMixerGroup", group->MainMusicMixerGroup, at);
    Bool(j, "loopMusic", group->loopMusic, at);
    Bool(j, "hasSpecialLoopRange", group->hasSpecialLoopRange, at);
    Range(j, "loopRange", group->loopRange, at);
    // Has to be read before the sub-groups, which are handed this mixer group in the loop below.
    MixerGroup(j, "MainSfxMixerGroup", group->MainSfxMixerGroup, at);
    if (j.contains("Music")) {
      if (!j["Music"].is_array()) {
        Bad(at + ".Music", "should be a list of sounds");
      } else {
        for (size_t i = 0; i < j["Music"].size(); ++i)
          group->Music.push_back(Sound(j["Music"][i], at + ".Music[" + std::to_string(i) + "]"));
      }
    }
    if (j.contains("SubGroups")) {
      if (!j["SubGroups"].is_array()) {
        Bad(at + ".SubGroups", "should be a list of sub-groups");
      } else {
        for (size_t i = 0; i < j["SubGroups"].size(); ++i) {
          auto sub = SubGroup(j["SubGroups"][i], at + ".SubGroups[" + std::to_string(i) + "]");
          sub->OwnerGroupName = group->groupName;
          // The index equals the position in SubGroups, since malformed entries are also added.
          // FindSubGroup depends on this: the third sub-group of "Hero" is "Hero/2".
          sub->Index = static_cast<int>(i);
          // With onInit true, the group's main sfx mixer group replaces whatever the sub-group
          // authored for itself. If the group has none, the sub-group keeps its own.
          sub->SetMixerGroup(true, group->MainSfxMixerGroup);
          group->SubGroups.push_back(sub);
        }
      }
    }
    return group;
  }

  // Works in two passes. An output may name a mixer that stands later in the list, so outputs are
  // collected first and connected when all the mixers and their groups exist.
  void Mixers(const json& j) const {
    if (!j.contains("Mixers")) return;
    if (!j["Mixers"].is_array()) {
      Bad("Mixers", "should be a list of mixers");
      return;
    }
    std::vector<std::pair<std::shared_ptr<engine::AudioMixer>, std::string>> outputs;
    for (size_t i = 0; i < j["Mixers"].size(); ++i) {
      const json& m = j["Mixers"][i];
      const std::string where = "Mixers[" + std::to_string(i) + "]";
      std::string name;
      if (m.is_object()) String(m, "name", name, where);
      // A value that is not an object leaves the name empty too, so the code after this test can
      // rely on an object.
      if (name.empty()) {
        Bad(where, "has no name; the mixer is skipped");
        continue;
      }
      std::map<std::string, float> exposed;
      if (m.contains("exposed") && m["exposed"].is_object()) {
        for (auto it = m["exposed"].begin(); it != m["exposed"].end(); ++it) {
          if (it.value().is_number())
            exposed[it.key()] = it.value().get<float>();
          else
            Bad(where + ".exposed." + it.key(), "should be a level in dB");
        }
      }
      auto mixer = engine::AudioMixer::Create(name, exposed);
      if (m.contains("groups") && m["groups"].is_array())
        for (const json& g : m["groups"])
          if (g.is_string()) mixer->AddGroup(g.get<std::string>());
      std::string output;
      String(m, "output", output, where);
      if (!output.empty()) outputs.emplace_back(mixer, output);
    }
    for (auto& [mixer, output] : outputs) {
      // Wraps the text in a small object so that MixerGroup can do the lookup and the reporting.
      // If the lookup fails, `group` stays null and the mixer is given a null output.
      json tmp = {{"output", output}};
      std::shared_ptr<engine::AudioMixerGroup> group;
      MixerGroup(tmp, "output", group, "mixer '" + mixer->Name() + "'");
      mixer->SetOutputAudioMixerGroup(group);
    }
  }

 private:
  std::string _from;
};

}  // namespace

// The returned pointer is borrowed and is valid only while the group is held elsewhere, as by
// sonvaleGroups.
SonvaleGroup* SonvaleSettings::FindGroup(const std::string& name) const {
  for (const auto& g : sonvaleGroups)
    if (g && g->groupName == name) return g.get();
  return nullptr;
}

std::shared_ptr<SonvaleSubGroup> SonvaleSettings::FindSubGroup(const std::string& path) const {
  // Splits at the last slash so that group names may contain slashes: "UI/Click/3" is index 3 of
  // the group "UI/Click".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return nullptr;
  SonvaleGroup* group = FindGroup(path.substr(0, slash));
  if (!group) return nullptr;
  const std::string index = path.substr(slash + 1);
  // Digits only, and at most six of them, so std::stoi can neither throw nor overflow; the largest
  // value is 999999. A minus sign is refused, while leading zeros pass: "Hero/02" is index 2.
  if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos || index.size() > 6) return nullptr;
  const int i = std::stoi(index);
  return i < static_cast<int>(group->SubGroups.size()) ? group->SubGroups[i] : nullptr;
}

std::filesystem::path SonvaleSettings::ResourcePath() {
  return engine::Application::ContentPath() / "sound" / (std::string(ResourceName) + ".json");
}

std::shared_ptr<SonvaleSettings> SonvaleSettings::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    engine::Debug::LogError("Sonvale settings {0} are missing; the library plays nothing authored", file.string());
    return std::make_shared<SonvaleSettings>();
  }
  // The false turns exceptions off: a syntax error comes back as a discarded value, which the next
  // test catches.
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError("Sonvale settings {0} are not a JSON object; the library plays nothing authored",
                            file.string());
    return std::make_shared<SonvaleSettings>();
  }
  return FromJson(j, file.filename().string());
}

std::shared_ptr<SonvaleSettings> SonvaleSettings::FromJson(const nlohmann::json& j, const std::string& from) {
  auto s = std::make_shared<SonvaleSettings>();
  Reader r(from);
  // Must run before the first MixerGroup call, because those look groups up in the mixers created
  // here.
  r.Mixers(j);
  r.Bool(j, "UseAudioMixer", s->UseAudioMixer, "settings");
  r.MixerGroup(j, "sfxMixer", s->sfxMixer, "settings");
  r.String(j, "exposedSfxMixerValue", s->exposedSfxMixerValue, "settings");
  r.MixerGroup(j, "musicMixer", s->musicMixer, "settings");
  r.String(j, "exposedMusicMixerValue", s->exposedMusicMixerValue, "settings");
  r.MixerGroup(j, "defaultMixer", s->defaultMixer, "settings");
  r.String(j, "exposedMixerValue", s->exposedMixerValue, "settings");
  // Read into a local that starts at the default, so a number out of range never reaches the
  // settings and an absent field passes the test unchanged. Both 0 and 64 are accepted.
  int count = s->InitialSourceCount;
  r.Int(j, "InitialSourceCount", count, "settings");
  if (count < 0 || count > 64)
    r.Bad("settings.InitialSourceCount", "should be between 0 and 64");
  else
    s->InitialSourceCount = count;
  r.Range(j, "DefaultRandomRangeForPitch", s->DefaultRandomRangeForPitch, "settings");
  float fade = s->DefaultFadeDuration;
  r.Float(j, "DefaultFadeDuration", fade, "settings");
  if (fade > 0)
    s->DefaultFadeDuration = fade;
  else
    r.Bad("settings.DefaultFadeDuration", "should be above 0");
  r.UseType(j, "DefaultUsageType", s->DefaultUsageType, "settings");
  if (j.contains("AudioService") && j["AudioService"].is_object()) {
    r.Bool(j["AudioService"], "isStubService", s->AudioService.isStubService, "AudioService");
    r.LogLevel(j["AudioService"], "LogInfo", s->AudioService.LogInfo, "AudioService");
  }
  if (j.contains("sonvaleGroups")) {
    if (!j["sonvaleGroups"].is_array()) {
      r.Bad("sonvaleGroups", "should be a list of groups");
    } else {
      for (size_t i = 0; i < j["sonvaleGroups"].size(); ++i) {
        auto group = r.Group(j["sonvaleGroups"][i], "sonvaleGroups[" + std::to_string(i) + "]");
        // The test comes before the group is added, so it cannot find itself. Groups without a
        // name are exempt and are all kept.
        if (!group->groupName.empty() && s->FindGroup(group->groupName)) {
          r.Bad("group '" + group->groupName + "'", "is authored twice; the second is dropped");
          continue;
        }
        s->sonvaleGroups.push_back(group);
      }
    }
  }
  if (j.contains("SonvaleDictionary") && j["SonvaleDictionary"].is_object()) {
    const json& d = j["SonvaleDictionary"];
    // The qualified name is needed because inside this class the plain name SonvaleDictionary
    // means the field. The field stays null when the file has no such object.
    s->SonvaleDictionary = std::make_shared<Orbelwick::Sonvale::SonvaleDictionary>();
    auto catalog = std::make_shared<SonvaleCatalog>();
    // Keys and values are paired by position, so no entry may be left out. A key that is not a
    // text is stored as its JSON text, the number 7 as "7".
    if (d.contains("keyData") && d["keyData"].is_array())
      for (const json& k : d["keyData"]) catalog->keyData.push_back(k.is_string() ? k.get<std::string>() : k.dump());
    if (d.contains("valueData") && d["valueData"].is_array())
      for (const json& v : d["valueData"]) {
        const std::string path = v.is_string() ? v.get<std::string>() : std::string();
        auto sub = s->FindSubGroup(path);
        if (!sub) r.Bad("SonvaleDictionary.valueData '" + path + "'", "names no sub-group (Group/Index)");
        // A null is stored for an unresolved value, otherwise the values after it would slide onto
        // the wrong keys.
        catalog->valueData.push_back(sub);
      }
    if (catalog->keyData.size() != catalog->valueData.size())
      r.Bad("SonvaleDictionary", "has " + std::to_string(catalog->keyData.size()) + " keys and " +
                                     std::to_string(catalog->valueData.size()) +
                                     " values; the unpaired ones are dropped");
    // Called only when both lists are complete.
    catalog->OnAfterDeserialize();
    s->SonvaleDictionary->Catalog = catalog;
  }
  return s;
}

}  // namespace Orbelwick::Sonvale
