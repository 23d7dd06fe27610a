/*
 * Looks up texts by term in the current language's JSON file and fills in their placeholders. The
 * first lookup or language query loads the language named in the settings, falling back to en; the
 * terms then stay in one shared state until another language is set or an engine reset clears it.
 * A language switch replaces the terms before LanguageChanged is raised, so subscribers that
 * translate again already get the new texts.
 */
#include "platform/sdk/Localisation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"

namespace sdk {
namespace {
struct State {
  bool Loaded = false;
  std::string Language;
  std::map<std::string, std::string> Terms;
  std::set<std::string> Reported;  // missing terms already logged
};

State& S() {
  static State* s = [] {
    engine::Engine::AddResetHook([] { Localisation::Reset(); });
    return new State();
  }();
  return *s;
}

std::filesystem::path Folder() { return engine::Application::ContentPath() / "i18n"; }

// Letters, digits, '-' and '_' only, since the code becomes a file name: a '/' or '.' could
// otherwise lead out of the i18n folder.
bool IsLanguageCode(const std::string& language) {
  if (language.empty() || language.size() > 16) return false;
  return std::all_of(language.begin(), language.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// Gives nullopt for a bad code, a file that does not open or a root that is not an object. An
// empty object still counts as a language, with no terms.
std::optional<std::map<std::string, std::string>> ReadTerms(const std::string& language) {
  if (!IsLanguageCode(language)) return std::nullopt;
  std::ifstream in(Folder() / (language + ".json"), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto j = engine::json::Parse(text);
  if (!j || !j->is_object()) {
    engine::Debug::LogError("Localisation file {0}.json is not a JSON object", language);
    return std::nullopt;
  }
  std::map<std::string, std::string> terms;
  for (auto it = j->begin(); it != j->end(); ++it) {
    if (it.value().is_string())
      terms[it.key()] = it.value().get<std::string>();
    else
      engine::Debug::LogWarning("Localisation term {0} in {1}.json is not a text; skipped", it.key(), language);
  }
  return terms;
}

void EnsureLoaded() {
  auto& s = S();
  if (s.Loaded) return;
  // Set before reading, so a failed load is not tried again on each lookup; Reset clears it.
  s.Loaded = true;
  s.Language = engine::Settings::GetString("language", "en");
  auto terms = ReadTerms(s.Language);
  if (!terms && s.Language != "en") {
    engine::Debug::LogWarning("No localisation for language {0}; using en", s.Language);
    s.Language = "en";
    terms = ReadTerms(s.Language);
  }
  if (!terms) engine::Debug::LogWarning("No localisation terms for language {0}", s.Language);
  s.Terms = terms.value_or(std::map<std::string, std::string>{});
}

// The pointer refers into the shared map, so it must not be kept across a language change or
// Reset.
const std::string* Find(const std::string& term) {
  EnsureLoaded();
  auto& s = S();
  auto it = s.Terms.find(term);
  if (it != s.Terms.end()) return &it->second;
  // insert reports true only for a new entry, which limits the warning to one per term.
  if (s.Reported.insert(term).second)
    engine::Debug::LogWarning("Localisation term {0} is missing for language {1}", term, s.Language);
  return nullptr;
}
}  // namespace

std::vector<std::string> Localisation::EnabledLanguages() {
  std::vector<std::string> languages;
  std::error_code ec;
  // With the error code, a missing folder gives an empty list instead of an exception.
  for (auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
    if (entry.path().extension() != ".json") continue;
    auto name = entry.path().stem().string();
    if (IsLanguageCode(name)) languages.push_back(name);
  }
  std::sort(languages.begin(), languages.end());
  return languages;
}

std::string Localisation::CurrentLanguage() {
  EnsureLoaded();
  return S().Language;
}

bool Localisation::SetCurrentLanguage(const std::string& language) {
  // Without this, a first load happening later would overwrite the language chosen here with the
  // one from the settings.
  EnsureLoaded();
  auto terms = ReadTerms(language);
  if (!terms) {
    engine::Debug::LogWarning("No localisation for language {0}; keeping {1}", language, S().Language);
    return false;
  }
  auto& s = S();
  s.Language = language;
  s.Terms = std::move(*terms);
  // A term missing in the old language may be missing in the new one too, and is then logged
  // again.
  s.Reported.clear();
  LanguageChanged.Raise();
  return true;
}

bool Localisation::HasTerm(const std::string& term) {
  EnsureLoaded();
  return S().Terms.count(term) > 0;
}

std::string Localisation::Translate(const std::string& term, const std::vector<std::string>& parameters) {
  const std::string* text = Find(term);
  if (!text) return term;
  const std::string& out = *text;
  // Placeholders are replaced in one pass, so a parameter that contains "{1}" stays as it is.
  std::string result;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '{') {
      size_t close = out.find('}', i);
      if (close != std::string::npos && close > i + 1) {
        auto inner = out.substr(i + 1, close - i - 1);
        // The limit of three digits keeps stoul from overflowing. With one parameter "5", "{0} of
        // {1}" becomes "5 of {1}", because an index without a parameter stays as written.
        if (std::all_of(inner.begin(), inner.end(), ::isdigit) && inner.size() < 4) {
          size_t index = std::stoul(inner);
          if (index < parameters.size()) {
            result += parameters[index];
            i = close;
            continue;
          }
        }
      }
    }
    result += out[i];
  }
  return result;
}

std::string Localisation::TranslateNamed(const std::string& term,
                                         const std::map<std::string, std::string>& parameters) {
  const std::string* text = Find(term);
  if (!text) return term;
  std::string result;
  const std::string& in = *text;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '{') {
      size_t close = in.find('}', i);
      if (close != std::string::npos) {
        auto it = parameters.find(in.substr(i + 1, close - i - 1));
        if (it != parameters.end()) {
          result += it->second;
          // Jumps to the closing brace, so the inserted value is not scanned for placeholders
          // itself. An unknown name keeps its braces.
          i = close;
          continue;
        }
      }
    }
    result += in[i];
  }
  return result;
}

// Does not raise LanguageChanged; the next lookup loads from the settings again.
void Localisation::Reset() { S() = State(); }

}  // namespace sdk
