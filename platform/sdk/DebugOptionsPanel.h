#pragma once
// The model of the debug options panel: named options in categories, each with an action. The
// panel lists them in the order they were registered; pressing one runs its action.
#include <functional>
#include <string>
#include <vector>

namespace sdk {

struct DebugOption {
  std::string Category;
  std::string Name;
  std::function<void()> Action;
};

class DebugOptionsPanel {
 public:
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
