#pragma once
// A text entry field. A character limit counts characters (not bytes) and cuts on a character
// boundary. Submit() is what typing then confirming does (the front end and tests call it).
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Selectable.h"

namespace engine {

class InputField : public Selectable {
 public:
  Event<const std::string&> OnValueChanged;
  Event<const std::string&> OnEndEdit;

  const std::string& GetText() const { return _text; }
  // Cut to the limit; raises OnValueChanged when the text changes.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text) { _text = Limit(text); }
  // 0 means no limit.
  int GetCharacterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int limit);
  // Types the text and ends editing; false (nothing changes) when not interactable.
  bool Submit(const std::string& text);

 private:
  std::string Limit(const std::string& text) const;
  std::string _text;
  int _characterLimit = 0;
};

}  // namespace engine
