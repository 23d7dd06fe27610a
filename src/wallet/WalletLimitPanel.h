#pragma once
// The transaction tab's withdrawal-limit panel: how much is missing before the wallet opens, and the
// amount that opens it.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

class WalletLimitPanel : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Text> Required;
    engine::Ref<engine::Text> Minimum;
  };
  struct View {
    bool Shown = false;
    std::string Required;
    std::string Minimum;
    bool operator==(const View&) const = default;
  };

  static WalletLimitPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // The texts for a balance under the display minimum: the missing amount and the minimum, in USD.
  static View Compose(float balance, float minDisplay);

  void SetShown(bool shown);
  void Show(float balance, float minDisplay);

  const View& State() const { return _view; }

 private:
  void Apply(const View& view);

  Parts _parts;
  View _view;
};
