/*
 * Cuts text to the character limit before storing it; SetText raises OnValueChanged only when the
 * stored text differs.
 */
#include "platform/engine/InputField.h"

namespace engine {

std::string InputField::Limit(const std::string& text) const {
  if (_characterLimit <= 0) return text;
  size_t i = 0;
  int count = 0;
  while (i < text.size() && count < _characterLimit) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the UTF-8 length; a stray byte counts as one character. With limit 2,
    // "aéb" stops after 1 + 2 bytes.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > text.size()) break;  // a cut-off sequence at the end is dropped
    i += len;
    ++count;
  }
  return text.substr(0, i);
}

void InputField::SetText(const std::string& text) {
  std::string t = Limit(text);
  if (t == _text) return;
  _text = std::move(t);
  std::string raised = _text;  // a handler may change the field while it runs
  OnValueChanged.Raise(raised);
}

void InputField::SetCharacterLimit(int limit) {
  _characterLimit = limit < 0 ? 0 : limit;
  // Storing the text again applies the new limit and reports any cut.
  SetText(_text);
}

bool InputField::Submit(const std::string& text) {
  if (!IsInteractable()) return false;
  SetText(text);
  std::string raised = _text;
  OnEndEdit.Raise(raised);
  return true;
}

}  // namespace engine
