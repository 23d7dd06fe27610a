#pragma once
// The home screen's saving counter: the bank's TotalSaving with four decimals, redrawn (with a small
// pop of its transform) when it starts on loaded records and at every update of the piggy record
// while enabled. The bank-is-full notice is only shown here; nothing hides it again.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

class UIPiggyBankAmount : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::Transform> Animated;
    engine::Ref<engine::Text> Value;
    engine::Ref<engine::GameObject> Notice;
  };
  struct View {
    std::string Amount;  // "F4" of TotalSaving; empty before the first draw
    bool NoticeShown = false;
    bool operator==(const View&) const = default;
  };

  static UIPiggyBankAmount* Create(engine::Transform* parent);
  static Parts BuildParts(engine::GameObject& root);
  const View& State() const { return _view; }

  void UpdateText();
  void DisplayNotification();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
};
