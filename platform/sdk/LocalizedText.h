#pragma once
// The localisation library's localised-text component: bound to the engine::Text on its own object, it
// holds a term and the term's named parameters ("{NAME}"; "{0}" is the parameter named "0") and writes
// the term's translation into the text whenever the term, a parameter or the current language changes.
// With no term set the text is left as it is.
#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {
class Text;
}

namespace sdk {

class LocalizedText : public engine::Component {
 public:
  const std::string& GetTerm() const { return _term; }
  void SetTerm(std::string term);

  // Parameters stay when the term changes, as they belong to the text object rather than to a term.
  const std::map<std::string, std::string>& GetParameters() const { return _parameters; }
  std::string GetParameter(const std::string& name) const;
  void SetParameter(const std::string& name, std::string value);
  void ClearParameters();

  // The text this component writes to: the engine::Text on its object, if any.
  engine::Text* GetTarget() const;
  // Writes the current translation into the target now.
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string _term;
  std::map<std::string, std::string> _parameters;
  engine::Subscription _languageChanged;
};

}  // namespace sdk
