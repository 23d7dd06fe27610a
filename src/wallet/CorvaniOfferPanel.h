#pragma once
// The exchange offer pop-up of the main menu: it invites the player to the exchange's earning tasks
// and its claim button leads to the wallet page and the micro-task panel. It shows itself when the
// records load in the main menu and its display rule holds (a pure function of the preferences and
// records below), and the wallet tutorial step shows it directly. Every hide raises
// OnCorvaniOfferPanelClosed.
#include <optional>
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"

class CorvaniOfferPanel : public engine::Component, public engine::Singleton<CorvaniOfferPanel> {
 public:
  static inline engine::Event<> OnCorvaniOfferPanelClosed;
  // The main menu is the current scene: the rule is evaluated only then (the menu sets it).
  static inline bool InMainMenu = false;

  struct Parts {
    engine::Ref<engine::GameObject> Contents;
    engine::Ref<engine::GameObject> Glow;
    engine::Ref<engine::Button> Claim;
  };
  struct View {
    bool Shown = false;
    bool Glowing = false;
    bool operator==(const View&) const = default;
  };

  // What the display rule reads, and what it writes back.
  struct RuleInputs {
    bool TutorialActive = false;
    bool FirstTransferClaimed = false;
    int FirstDisplayCompleted = 0;
    float Balance = 0;
    float MinTransfer = 0;
    int HistoryCount = 0;
    int AppOpenCount = 0;
    // `LastCorvaniOfferDisplayTime` as stored; none when absent.
    std::optional<std::string> LastDisplayTime;
    engine::DateTime Now;
    int ThresholdSeconds = 86400;
  };
  struct RuleOutcome {
    bool Show = false;
    std::optional<int> FirstDisplayCompleted;    // to store
    std::optional<std::string> LastDisplayTime;  // to store
    bool operator==(const RuleOutcome&) const = default;
  };
  static RuleOutcome DisplayRule(const RuleInputs& in);
  // "MM/dd/yyyy HH:mm:ss", month first and 24-hour, as the time is stored.
  static std::string StoredTimeText(const engine::DateTime& t);
  // The stored time in the month-first form, 24-hour or with AM/PM; none when malformed.
  static std::optional<engine::DateTime> ParseStoredTime(const std::string& text);

  static CorvaniOfferPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  void DisplayPanel();
  void HidePanel();
  void ClaimButtonPressed();
  void EndGlowAnim();
  // A finger lifted outside every UI element.
  void TouchedOutside();
  // The rule on the current preferences and records; shows the pop-up when it holds.
  void CheckDisplay();

  int ThresholdSeconds = 86400;
  const View& State() const { return _view; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
};
