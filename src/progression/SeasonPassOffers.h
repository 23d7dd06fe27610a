#pragma once
// The season-end pop-up (offer types 7 to 10): a label and the ended season's hero. Accepting asks for
// the ended season's payout (ProgressionRequests::OnSeasonEndAccepted with the season before the one
// in force; the service pays it once); closing asks for the follow-up offer (9 -> 10, 7 -> 8) or ends
// the chain.
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

class SeasonPassOffers : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Text> Label;
    engine::Ref<engine::Text> HeroName;
    engine::Ref<engine::Button> Accept;
    engine::Ref<engine::Button> Close;
  };
  struct View {
    bool Shown = false;
    bool Active = false;  // open and may be accepted
    int OfferType = -1;
    std::string Label;
    std::string HeroName;
    float Scale = 1;  // the pop-up's entrance pulse
    bool operator==(const View&) const = default;
  };

  static SeasonPassOffers* Create(engine::Transform& parent);
  // The follow-up of a closed offer type, or -1 when closing ends the chain.
  static int FollowUpOf(int offerType);
  // The entrance pulse on game time since the opening: 1 for 0.1 s, up to 1.05 over 0.2 s, back to 1
  // over 0.075 s.
  static float OpenScale(double secondsSinceOpen);

  void Initialize(int offerType, const std::string& label);
  void Close();
  void AcceptPressed();

  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Apply(const View& view);
  double _openedAt = 0;

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
};
