#pragma once
// Stand-in for the localisation library: one JSON object of term -> text per language, in
// content/i18n/<language>.json. Parameters are "{0}", "{1}", ... (Translate) or "{NAME}"
// (TranslateNamed), filled in one pass. A missing term is logged (once per language) and shows as
// its key.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace sdk {

class Localisation {
 public:
  // Languages that have a terms file, sorted.
  static std::vector<std::string> EnabledLanguages();
  // "en" until another language is set (or the setting "language" names one).
  static std::string CurrentLanguage();
  // False, and nothing changes, when the language has no readable terms file.
  static bool SetCurrentLanguage(const std::string& language);
  static bool HasTerm(const std::string& term);
  static std::string Translate(const std::string& term, const std::vector<std::string>& parameters = {});
  static std::string TranslateNamed(const std::string& term, const std::map<std::string, std::string>& parameters);
  static void Reset();

  static inline engine::Event<> LanguageChanged;
};

}  // namespace sdk
