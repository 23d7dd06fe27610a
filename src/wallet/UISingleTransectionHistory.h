#pragma once
// One row of the wallet's transaction history: amount, date and a coloured status.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

class UISingleTransectionHistory : public engine::Component {
 public:
  // A row object under `parent` with its three texts (the template's look).
  static UISingleTransectionHistory* Create(engine::Transform* parent);
  void Wire(engine::Text* amount, engine::Text* date, engine::Text* status);

  // Status 0 "SUC1" in green, 1 "FAI1" in red, 2 "PEN1" in yellow, bound to the key so the text
  // follows language changes; any other status keeps the template's text and colour.
  void Initialize(const std::string& withdrawAmount, const std::string& withdrawDate, int withdrawStatus);

  engine::Text* AmountText() const { return _amount.Get(); }
  engine::Text* DateText() const { return _date.Get(); }
  engine::Text* StatusText() const { return _status.Get(); }

 private:
  engine::Ref<engine::Text> _amount;
  engine::Ref<engine::Text> _date;
  engine::Ref<engine::Text> _status;
};
