#pragma once
// One card of the piggy wheel's item info: the kind's description and picture from the panel's
// display data; a kind without display data shows neither.
#include <string>

#include "platform/engine/Component.h"
#include "remote/PiggyBankInventoryType.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class UIPiggyInvInfo : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Image> Picture;
  };
  struct View {
    PiggyBankInventoryType Kind = PiggyBankInventoryType::Hammer;
    std::string Description;
    std::string Picture;
    bool operator==(const View&) const = default;
  };

  static UIPiggyInvInfo* Create(engine::Transform& parent, PiggyBankInventoryType kind);
  const View& State() const { return _view; }
  void Initialize();

 private:
  void Apply(const View& view);

  Parts _parts;
  View _view;
  PiggyBankInventoryType _invType = PiggyBankInventoryType::Hammer;
};
