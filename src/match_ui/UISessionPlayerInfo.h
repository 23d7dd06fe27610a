#pragma once
// One row of the lobby list: a participant's name over a background picture. A new row shows the
// placeholder "WAI1" until a name is written into it.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

class UISessionPlayerInfo : public engine::Component {
 public:
  // A row with its text and background under `parent`.
  static UISessionPlayerInfo* Create(engine::Transform& parent);

  void SetPlayerName(const std::string& name);
  engine::Text* PlayerNameText() const { return _playerNameText.Get(); }

  engine::Ref<engine::Text> _playerNameText;
  engine::Ref<engine::Image> _bgImage;

 protected:
  void Awake() override;
};
