#pragma once
// The model of the debug options panel: named options in categories, each with an action, and
// edited values. The panel lists actions in the order they were registered and values by their sort
// order; pressing an action runs it. A value is read and written through its owner's accessors: a
// number is clamped to its range and stepped by its increment, and the owner's property-changed
// notification reaches the panel through ValueChanged.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace sdk {

struct DebugOption {
  std::string Category;
  std::string Name;
  std::function<void()> Action;
};

struct DebugValue {
  std::string Category;
  std::string Name;  // the property's own name ("Amount")
  std::string DisplayName;
  bool Numeric = true;
  double Min = -1e9, Max = 1e9, Increment = 1;
  int Order = 0;
  std::function<std::string()> Get;
  // False when the text is not a value of the property (it keeps its value).
  std::function<bool(const std::string&)> Set;
};

class DebugOptionsPanel {
 public:
  // A second value of the same name replaces the first.
  static void RegisterValue(DebugValue value);
  // By sort order, then by registration.
  static std::vector<DebugValue> Values();
  static std::optional<std::string> GetValue(const std::string& name);
  // From text; a number is read in the en-US form and clamped to the range. False when there is no
  // such value or the owner refuses the text.
  static bool SetValue(const std::string& name, const std::string& text);
  // One increment up (steps > 0) or down, within the range.
  static bool StepValue(const std::string& name, int steps);
  // The owners' property-changed notification, with the property's name.
  static void NotifyChanged(const std::string& name);
  static inline engine::Event<const std::string&> ValueChanged;

  // A second option with the same category and name replaces the first.
  static void Register(const std::string& category, const std::string& name, std::function<void()> action);
  static bool Remove(const std::string& category, const std::string& name);
  static std::vector<DebugOption> Options();
  static std::vector<std::string> Categories();
  // False when there is no such option.
  static bool Invoke(const std::string& category, const std::string& name);
  static void Show();
  static void Hide();
  static bool IsVisible();
  static void Reset();
};

}  // namespace sdk
