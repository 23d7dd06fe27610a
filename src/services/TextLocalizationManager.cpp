/*
 * Chooses the localisation library's current language and binds text objects to the game's terms.
 * Awake makes sure an enabled language is current, and ChangeLanguage later turns a name or code
 * into one of the library's own codes through Resolve. Keys get their category prefix from Term,
 * both for a direct translation and for a binding, so callers pass the bare key.
 */
#include "services/TextLocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/sdk/Localisation.h"
#include "platform/sdk/LocalizedText.h"

namespace {

std::string Lower(std::string s) {
  // The character is taken as unsigned because std::tolower is undefined for negative values,
  // which bytes above 0x7F can be in a plain char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Names the settings panel uses for its languages, with the library's codes.
const std::vector<std::pair<std::string, std::string>>& LanguageCodes() {
  // The names must stay in lower case, since Resolve compares them with a name it has already
  // lowered.
  static const std::vector<std::pair<std::string, std::string>> codes = {
      {"english", "en"},    {"hindi", "hi"},
      {"urdu", "ur"},       {"portuguese (brazil)", "pt-BR"},
      {"portuguese", "pt"}, {"spanish (latin americas)", "es-419"},
      {"spanish", "es"},
  };
  return codes;
}

// The enabled language a name or code stands for, if any.
std::optional<std::string> Resolve(const std::string& name, const std::vector<std::string>& enabled) {
  // Codes are tried before names, and the result is the library's own spelling: " pt-br" gives
  // "pt-BR" when that is enabled.
  std::string wanted = Lower(Trim(name));
  for (auto& code : enabled)
    if (Lower(code) == wanted) return code;
  for (auto& [languageName, code] : LanguageCodes()) {
    if (languageName != wanted) continue;
    // A known name whose code is not enabled ends with no result, which lets ChangeLanguage try a
    // shorter name.
    for (auto& e : enabled)
      if (Lower(e) == Lower(code)) return e;
  }
  return std::nullopt;
}

}  // namespace

void TextLocalizationManager::Awake() {
  if (!ClaimInstance(this, true)) return;
  ControlLanguage();
}

void TextLocalizationManager::OnDestroy() { ReleaseInstance(this); }

void TextLocalizationManager::ControlLanguage() {
  auto enabled = sdk::Localisation::EnabledLanguages();
  // Without an enabled language there is no front() to fall back on, so the current language stays
  // as it is.
  if (enabled.empty()) return;
  std::string current = sdk::Localisation::CurrentLanguage();
  if (std::find(enabled.begin(), enabled.end(), current) != enabled.end())
    sdk::Localisation::SetCurrentLanguage(current);
  else
    sdk::Localisation::SetCurrentLanguage(enabled.front());
}

bool TextLocalizationManager::ChangeLanguage(const std::string& languageName) {
  auto enabled = sdk::Localisation::EnabledLanguages();
  auto language = Resolve(languageName, enabled);
  if (!language) {
    // "Portuguese (Brazil)" may match as "Portuguese", "pt-BR" as "pt".
    std::string name = Trim(languageName);
    // With only "es" enabled, "Spanish (Latin Americas)" first resolves to nothing, as es-419 is
    // missing; cut at the bracket and trimmed it is "Spanish", which gives "es". Likewise "es-419"
    // is cut to "es". Only the last separator is cut, and one at the very start is ignored because
    // nothing would be left.
    size_t cut = name.find_last_of("(-_");
    if (cut != std::string::npos && cut > 0) language = Resolve(name.substr(0, cut), enabled);
  }
  // An unknown language leaves the current one in place.
  if (!language) return false;
  return sdk::Localisation::SetCurrentLanguage(*language);
}

std::string TextLocalizationManager::GetKeyTranslation(const std::string& key) const {
  // Right-to-left texts need no correction in the headless text model.
  return sdk::Localisation::Translate(Term(key));
}

void TextLocalizationManager::SetKeyTranslation(engine::Transform* objectTransform, const std::string& key) {
  if (!objectTransform) {
    engine::Debug::LogWarning("No text object to show the key {0}", key);
    return;
  }
  engine::GameObject& object = objectTransform->GetGameObject();
  auto* text = object.GetComponent<sdk::LocalizedText>();
  if (!text) {
    // Tested before the component is added, so an object that cannot show text is left unchanged.
    if (!object.GetComponent<engine::Text>()) {
      engine::Debug::LogWarning("{0} has no text to show the key {1}", object.GetName(), key);
      return;
    }
    text = object.AddComponent<sdk::LocalizedText>();
  }
  // Both ways of naming the target end in the overload below, which adds the category prefix; the
  // key must still be bare here.
  SetKeyTranslation(text, key);
}

void TextLocalizationManager::SetKeyTranslation(sdk::LocalizedText* text, const std::string& key) {
  if (!text) {
    engine::Debug::LogWarning("No localised text to show the key {0}", key);
    return;
  }
  text->SetTerm(Term(key));
}
