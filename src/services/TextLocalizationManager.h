#pragma once
// Looks up the game's texts in the localisation library under the game's own category: a key k is
// the library term "Gromvar/" + k.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Singleton.h"

namespace engine {
class Transform;
}
namespace sdk {
class LocalizedText;
}

class TextLocalizationManager : public engine::Component, public engine::Singleton<TextLocalizationManager> {
 public:
  static constexpr const char* Category = "Gromvar/";

  // Keeps the current language when the library has it, else takes the first one it has.
  void ControlLanguage();
  // Makes the named language current when the library knows it ("ENGLISH", "Portuguese (Brazil)",
  // or a code such as "en"; a region suffix may be dropped in the match); else nothing. True when set.
  bool ChangeLanguage(const std::string& languageName);
  // The translation of "Gromvar/" + key in the current language, placeholders left as they are.
  std::string GetKeyTranslation(const std::string& key) const;
  // Binds the text to the term "Gromvar/" + key, so it shows the key's text and follows language changes.
  // An object with a text but no localised-text component gets one; one without a text is logged.
  void SetKeyTranslation(engine::Transform* objectTransform, const std::string& key);
  void SetKeyTranslation(sdk::LocalizedText* text, const std::string& key);

  static std::string Term(const std::string& key) { return Category + key; }

 protected:
  void Awake() override;
  void OnDestroy() override;
};
