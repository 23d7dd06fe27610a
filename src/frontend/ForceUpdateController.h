#pragma once
// Compares the app version with the remote minimum and, when the app is too old, shows the panel
// that leads only to the store page. Created in the first scene.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"

class ForceUpdateController : public engine::Component, public engine::Singleton<ForceUpdateController> {
 public:
  enum class Platform { Android, IOS, Other };

  static ForceUpdateController* CreateDefault();

  // Two to four dot-separated non-negative whole numbers; nothing for any other text.
  static std::optional<std::vector<int>> ParseVersion(const std::string& text);
  // -1, 0 or 1; a missing component counts lower than any present one (1.2 < 1.2.0).
  static int CompareVersions(const std::vector<int>& a, const std::vector<int>& b);
  // The platform the build runs on ("app.platform": android, ios or other).
  static Platform RunningPlatform();

  // True opens the forced-update panel: the app is older than the remote minimum, or either text is
  // missing. A text that is not a version cannot be compared: logged, and the app goes on.
  bool IsVersionLower();
  void OpenAppPage();
  // The store page: the setting of the running platform ("app.store_url_android", "_ios"), else
  // "app.store_url", else the deployment's default in the content's settings.json; empty when none
  // is set (an unreadable content file is logged).
  static std::string StoreUrl();
  // Opens StoreUrl(); any page may ask, with or without the update panel alive (logged when none).
  static void OpenStorePage();
  void ActivatePanel();
  void DeactivatePanel();
  bool IsPanelActive() const { return _panelContent && _panelContent->ActiveSelf(); }
  const std::string& MinVersion() const { return _minVersion; }

  void Wire(engine::GameObject* panelContent) { _panelContent = panelContent; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::GameObject> _panelContent;
  std::string _minVersion = "0.3.1";
};
