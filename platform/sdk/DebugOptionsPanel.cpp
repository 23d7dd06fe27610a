/*
 * Holds two lists in one shared State: actions, keyed by category and name, and values, keyed by
 * name alone. Lookups are linear searches. Edits go through SetValue, which parses and clamps
 * numbers before calling the owner's setter; StepValue works out a new number and takes the same
 * path. The panel stores no current value, so each read asks the owner's getter.
 */
#include "platform/sdk/DebugOptionsPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Numbers.h"

namespace sdk {
namespace {
struct State {
  std::vector<DebugOption> Options;
  std::vector<DebugValue> Values;
  bool Visible = false;
};

State& S() {
  static State* s = [] {
    engine::Engine::AddResetHook([] { DebugOptionsPanel::Reset(); });
    return new State();
  }();
  return *s;
}
}  // namespace

void DebugOptionsPanel::Register(const std::string& category, const std::string& name, std::function<void()> action) {
  for (auto& o : S().Options)
    if (o.Category == category && o.Name == name) {
      // Replacing in place keeps the option's position in the list.
      o.Action = std::move(action);
      return;
    }
  S().Options.push_back({category, name, std::move(action)});
}

bool DebugOptionsPanel::Remove(const std::string& category, const std::string& name) {
  auto& options = S().Options;
  auto it = std::find_if(options.begin(), options.end(),
                         [&](const DebugOption& o) { return o.Category == category && o.Name == name; });
  if (it == options.end()) return false;
  options.erase(it);
  return true;
}

std::vector<DebugOption> DebugOptionsPanel::Options() { return S().Options; }

// Categories come in the order their first option was registered, each listed once.
std::vector<std::string> DebugOptionsPanel::Categories() {
  std::vector<std::string> categories;
  for (auto& o : S().Options)
    if (std::find(categories.begin(), categories.end(), o.Category) == categories.end())
      categories.push_back(o.Category);
  return categories;
}

bool DebugOptionsPanel::Invoke(const std::string& category, const std::string& name) {
  for (auto& o : S().Options)
    if (o.Category == category && o.Name == name) {
      // A copy: the action may register or remove options.
      auto action = o.Action;
      // An option with an empty action counts as found: nothing runs, yet the result is true.
      if (action) action();
      return true;
    }
  return false;
}

void DebugOptionsPanel::RegisterValue(DebugValue value) {
  for (auto& v : S().Values)
    if (v.Name == value.Name) {
      v = std::move(value);
      return;
    }
  S().Values.push_back(std::move(value));
}

std::vector<DebugValue> DebugOptionsPanel::Values() {
  std::vector<DebugValue> values = S().Values;
  // The sort works on a copy and is stable, so values of equal Order keep their registration
  // order.
  std::stable_sort(values.begin(), values.end(),
                   [](const DebugValue& a, const DebugValue& b) { return a.Order < b.Order; });
  return values;
}

namespace {
// The pointer leads into the Values vector, so it must not be used after a value is registered or
// the state is reset.
DebugValue* FindValue(const std::string& name) {
  for (auto& v : S().Values)
    if (v.Name == name) return &v;
  return nullptr;
}
}  // namespace

std::optional<std::string> DebugOptionsPanel::GetValue(const std::string& name) {
  DebugValue* v = FindValue(name);
  if (!v || !v->Get) return std::nullopt;
  return v->Get();
}

bool DebugOptionsPanel::SetValue(const std::string& name, const std::string& text) {
  DebugValue* v = FindValue(name);
  if (!v || !v->Set) return false;
  std::string given = text;
  if (v->Numeric) {
    double number = 0;
    // NaN has to be refused here because std::clamp would let it through.
    if (!engine::TryParseDouble(text, number) || !std::isfinite(number)) {
      engine::Debug::LogWarning("Debug option {0}: '{1}' is not a number", name, text);
      return false;
    }
    // With a range of 0 to 10, the text "12" reaches the setter as "10".
    given = engine::ShortestText(std::clamp(number, v->Min, v->Max));
  }
  // A copy: the owner's setter may register values.
  auto set = v->Set;
  if (!set(given)) {
    engine::Debug::LogWarning("Debug option {0}: '{1}' is not one of its values", name, text);
    return false;
  }
  return true;
}

bool DebugOptionsPanel::StepValue(const std::string& name, int steps) {
  DebugValue* v = FindValue(name);
  if (!v || !v->Numeric || !v->Get) return false;
  double now = 0;
  // A current text that is not a number counts as 0, so the step starts from there.
  if (!engine::TryParseDouble(v->Get(), now)) now = 0;
  // From 4 with Increment 0.5, three steps down give 2.5; SetValue then applies the range.
  return SetValue(name, engine::ShortestText(now + steps * v->Increment));
}

void DebugOptionsPanel::NotifyChanged(const std::string& name) { ValueChanged.Raise(name); }

void DebugOptionsPanel::Show() { S().Visible = true; }
void DebugOptionsPanel::Hide() { S().Visible = false; }
bool DebugOptionsPanel::IsVisible() { return S().Visible; }
void DebugOptionsPanel::Reset() { S() = State(); }

}  // namespace sdk
