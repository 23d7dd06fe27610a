#include "platform/sdk/DebugOptionsPanel.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace sdk {
namespace {
struct State {
  std::vector<DebugOption> Options;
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
      if (action) action();
      return true;
    }
  return false;
}

void DebugOptionsPanel::Show() { S().Visible = true; }
void DebugOptionsPanel::Hide() { S().Visible = false; }
bool DebugOptionsPanel::IsVisible() { return S().Visible; }
void DebugOptionsPanel::Reset() { S() = State(); }

}  // namespace sdk
