#pragma once
// The dispatcher of the pop-up offers: whether an offer may show now (its rule, then its view
// limits, then the menu tutorial), and showing it by creating its panel under the offer parent:
// the generic OfferPanel for the currency offers and the mega box, the special panels by type (the
// season-end pop-up, the Grom-wheel, ads and mega-wheel offers, the hero offer). A type without a
// panel (SeasonPass_24Hours) is logged and shows nothing, so a flow that waits for the panel to
// close ends there. Every shown offer sends "offer_open". The season-end pop-up's requests
// (ProgressionRequests) are handled as this dispatcher's own.
#include <functional>
#include <string>
#include <vector>

#include "common/OfferUIDatas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Json.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"
#include "shop/OfferControlData.h"
#include "shop/OfferType.h"

namespace engine {
class Transform;
}

class OfferManager : public engine::Component, public engine::Singleton<OfferManager> {
 public:
  static inline engine::Event<OfferType> OnOfferPanelView;
  static inline engine::Event<OfferType> OnOfferPanelClosed;
  static inline engine::Event<> OnCompletedPurchase;
  // A panel was created for a shown offer (the panel's own code initialises it).
  static inline engine::Event<OfferType, engine::GameObject*> OnOfferPanelCreated;
  // Whether a menu tutorial is running (the front end fills it); default: none.
  static inline std::function<bool()> IsThereAnyActiveTutorialReader;
  // Whether the player owns a hero (the records fill it); default: owns none.
  static inline std::function<bool(int)> OwnsHeroReader;

  // The per-type settings of the content (design/offers.json, "OfferControlTypes").
  static constexpr const char* SettingsFile = "design/offers.json";

  // The manager on its own persistent object, with the content's settings.
  static OfferManager* CreateDefault();
  // One entry per type as built in: the generic panel for the currency offers and the mega box.
  static std::vector<OfferControlData> DefaultSettings();
  // The settings a list of the content gives. A bad entry is logged: one that does not read (or
  // names no offer type) is left out, a second entry of a type too, a view limit below -1 reads -1,
  // a negative session allowance the default 999; a type left without an entry is logged and takes
  // the first entry's settings when asked for. A list that is no list gives the built-in settings.
  static std::vector<OfferControlData> ValidateSettings(const engine::Json& list);
  static std::vector<OfferControlData> LoadSettings();

  std::vector<OfferControlData> OfferControlTypes;
  int LastShownOfferIndex = 0;

  bool IsVisibleOffer(OfferType type);
  // Visible, and nothing holds it back now (an active tutorial, no place to open it): what a play
  // press may yield to, so the press is never swallowed by an offer that then does not open.
  bool CanOpenOffer(OfferType type);
  void OnPanelOpen(OfferType type);
  void OnPanelClose(OfferType type);
  int FindOfferIndex(OfferType type) const;
  static int GetOfferTypeState(OfferType type);
  static void SetOfferTypeState(OfferType type);
  bool GetIsFirstDay() const { return _isFirstDay; }
  void ControlTimers();
  // Shows the generic panel of a type without its rule or the tutorial test (a debug path).
  void TestAdSkip(OfferType type);
  // Shows a type's own panel without its rule or the tutorial test, counted as a shown offer
  // (`game offer --force`: the panels of offers the player never sees). False when it has none.
  bool OpenPanel(OfferType type);
  // The item whose price text labels a season-end offer; "" for other types.
  static std::string SeasonEndItemKey(OfferType type);
  // The offer UI data of a type from the content; all fields empty when none.
  static OfferContentUIData GetOfferUIData(OfferType type);
  engine::Transform* ParentTransform() const;
  // Requests that reached the dispatcher and were shown (for the app's report).
  int ShownCount() const { return _shownCount; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  bool Rule(OfferType type);
  // Creates the panel of a visible type; false when the type has no panel built here.
  bool SpecialPanelEvent(OfferType type);
  static bool HeroOfferRule();

  bool _isFirstDay = true;
  int _shownCount = 0;
  engine::Ref<engine::GameObject> _parent;
  engine::Subscriptions _subscriptions;
};
