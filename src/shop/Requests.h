#pragma once
// What the shop's views ask for; the shop flow (ShopFlow) answers, a view never pays or saves.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "shop/OfferType.h"

struct ShopRequests {
  // A card's buy button: the card's section and the item's key.
  static inline engine::Event<Enums::ShopContentType, std::string> OnBuyRequested;
  // A real-money item outside a card (offer pop-ups, special sections), by key.
  static inline engine::Event<std::string> OnStorePurchaseRequested;
  // The free-rewards ladder's claim button (the step it shows).
  static inline engine::Event<int> OnLadderClaimRequested;
  // A priced card's buy button: the confirm panel opens with that card (section, key, card index).
  static inline engine::Event<Enums::ShopContentType, std::string, int> OnConfirmRequested;
  // The Daily countdown ran out while the shop was open: the shop is built again.
  static inline engine::Event<> OnShopRefreshRequested;
  // The Shop tab was opened (whether a free card waits to be claimed).
  static inline engine::Event<bool> OnShopOpened;
  // The free-rewards ladder was opened.
  static inline engine::Event<bool> OnLadderOpened;
  // The hero offer's lend button: the hero, and whether a rewarded step comes first.
  static inline engine::Event<int, bool> OnHeroLendRequested;
  // An offer pop-up's item was bought (the offer and the item's key).
  static inline engine::Event<OfferType, std::string> OnOfferClaimed;
  // The pre-match hero offer closed: the match the player pressed play for starts (the play
  // button's flow in the menu, the match creation in the hand-over scene).
  static inline engine::Event<> OnPlayGameRequested;
};
