#pragma once
// The dispatcher's settings of one offer type: its panel template and its view limits.
#include <string>

#include "platform/engine/Json.h"
#include "shop/OfferType.h"

struct OfferControlData {
  std::string OfferPanel;  // template name of the panel; "" when the type has no panel yet
  ::OfferType OfferType = ::OfferType::Gold;
  int MaxViewCount = -1;  // lifetime limit of types 0 to 6; -1: none, only the session allowance
  bool IsSpecialEvent = false;
  bool ActivateBuyClick = false;  // may show while a menu tutorial runs
  int SessionVisibleCount = 999;  // views left while this manager exists

  GAME_JSON_RECORD(OfferControlData, OfferPanel, OfferType, MaxViewCount, IsSpecialEvent, ActivateBuyClick,
                   SessionVisibleCount)
};
