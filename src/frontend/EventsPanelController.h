#pragma once
// The Events page's cards: one per mode of the remote record's events list, in that order, each
// open once the player holds the mode's trophies (whether the mode is offered elsewhere does not
// matter here). An open card's play button plays its mode through the play flow without changing
// the stored choice. Its whole state is one View.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class GromButton;

// One event card.
class EventsButton : public engine::Component {
 public:
  struct Parts {
    GromButton* PlayButton = nullptr;
    engine::GameObject* EventLabel = nullptr;
    engine::Image* EventBg = nullptr;
    engine::GameObject* ComingSoonBg = nullptr;
    engine::GameObject* LockedInfo = nullptr;
    engine::Text* HeaderText = nullptr;
  };
  struct View {
    Enums::GameMode Mode = Enums::GameMode::None;
    std::string Header;
    std::string Picture;
    int ReqTrophy = 0;
    bool IsOpen = false;
    bool operator==(const View&) const = default;
  };

  // A card is open when the trophies reach the mode's requirement.
  static bool IsOpenFor(double trophies, int minTrophy) { return trophies >= minTrophy; }

  void Wire(const Parts& parts);
  void InitializeEventButton(Enums::GameMode mode, double trophies);
  void ActivateEvent();
  // The card's play: the match mode becomes the card's, the tutorial hears it, the play flow runs.
  void DisplayMode();
  GromButton* PlayButton() const { return _parts.PlayButton; }
  const View& GetView() const { return _view; }

 private:
  Parts _parts;
  View _view;
  engine::Subscriptions _controls;
};

class EventsPanelController : public engine::Component, public engine::Singleton<EventsPanelController> {
 public:
  struct View {
    std::vector<EventsButton::View> Cards;
    bool Blank = false;  // the record's list and the cards made did not match: the cards stay blank
    bool operator==(const View&) const = default;
  };
  struct Parts {
    engine::GameObject* CardParent = nullptr;
  };

  void Wire(const Parts& parts) { _parts = parts; }
  void Initialize();
  // The rect of the play button's image of that mode's card; none (with a log line) without one.
  engine::RectTransform* GetTutorialButton(Enums::GameMode mode) const;
  EventsButton* Card(int index) const;
  const View& GetView() const { return _view; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Parts _parts;
  View _view;
  std::vector<engine::Ref<EventsButton>> _cards;
  std::vector<engine::Ref<engine::GameObject>> _cardObjects;
  engine::Subscriptions _subscriptions;
};
