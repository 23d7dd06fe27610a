#include "platform/sdk/LocalizedText.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/sdk/Localisation.h"

namespace sdk {

void LocalizedText::SetTerm(std::string term) {
  _term = std::move(term);
  Refresh();
}

std::string LocalizedText::GetParameter(const std::string& name) const {
  auto it = _parameters.find(name);
  return it == _parameters.end() ? std::string() : it->second;
}

void LocalizedText::SetParameter(const std::string& name, std::string value) {
  _parameters[name] = std::move(value);
  Refresh();
}

void LocalizedText::ClearParameters() {
  _parameters.clear();
  Refresh();
}

engine::Text* LocalizedText::GetTarget() const { return GetComponent<engine::Text>(); }

void LocalizedText::Refresh() {
  if (_term.empty()) return;
  engine::Text* text = GetTarget();
  if (!text) return;
  text->SetText(Localisation::TranslateNamed(_term, _parameters));
}

void LocalizedText::OnEnable() {
  // Owner-bound, so a raise never reaches a destroyed component even if the handle outlives it.
  _languageChanged = Localisation::LanguageChanged.Subscribe(this, [this] { Refresh(); });
  // The language may have changed while this text was hidden.
  Refresh();
}

void LocalizedText::OnDisable() { _languageChanged.Reset(); }

}  // namespace sdk
