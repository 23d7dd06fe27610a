/*
 * Gives each pop-up offer a fixed number and a name. The dispatcher depends on the numbers as much
 * as on the names, because it loops over them, compares ranges and casts plain integers to this
 * type.
 */
#pragma once
// The pop-up offers the offer manager dispatches.
#include <cstdint>

#include "platform/engine/Json.h"

// The values have to run without gaps from 0, since the built-in settings cast every number up to
// the last one. The offer UI data in the content is matched by these numbers too, so renumbering
// would pair offers with the wrong texts.
enum class OfferType : int32_t {
  Gold = 0,
  Gold_Close = 1,
  Diamond = 2,
  Diamond_Close_1 = 3,
  Diamond_Close_2 = 4,
  Mega_Box = 5,
  SeasonPass_24Hours = 6,
  SeasonPassNonPremiumOffer = 7,
  SeasonPassNonPremiumOfferClose = 8,
  SeasonPassPremiumClaimOffer = 9,
  SeasonPassPremiumClaimOfferClose = 10,
  GromWheelOfferEndGame = 11,
  GromWheelOfferShop = 12,
  AdSkipOffer = 13,
  NoAdsOffer = 14,
  NoAdsMenuOffer = 15,
  HeroRewardedSelect = 16,
  HeroRewardedOffer = 17,
  MegaWheelOffer = 18,
  MegaWheelOfferStartGame = 19,
  // Serves as the upper bound of the loops and range checks. A type numbered 21 would get no
  // built-in entry, and its settings entry would be rejected until those bounds move.
  MegaWheelOfferEndGame = 20,
};

GAME_ENUM_NAMES(OfferType, {OfferType::Gold, "Gold"}, {OfferType::Gold_Close, "Gold_Close"},
                {OfferType::Diamond, "Diamond"}, {OfferType::Diamond_Close_1, "Diamond_Close_1"},
                {OfferType::Diamond_Close_2, "Diamond_Close_2"}, {OfferType::Mega_Box, "Mega_Box"},
                {OfferType::SeasonPass_24Hours, "SeasonPass_24Hours"},
                {OfferType::SeasonPassNonPremiumOffer, "SeasonPassNonPremiumOffer"},
                {OfferType::SeasonPassNonPremiumOfferClose, "SeasonPassNonPremiumOfferClose"},
                {OfferType::SeasonPassPremiumClaimOffer, "SeasonPassPremiumClaimOffer"},
                {OfferType::SeasonPassPremiumClaimOfferClose, "SeasonPassPremiumClaimOfferClose"},
                {OfferType::GromWheelOfferEndGame, "GromWheelOfferEndGame"},
                {OfferType::GromWheelOfferShop, "GromWheelOfferShop"}, {OfferType::AdSkipOffer, "AdSkipOffer"},
                {OfferType::NoAdsOffer, "NoAdsOffer"}, {OfferType::NoAdsMenuOffer, "NoAdsMenuOffer"},
                {OfferType::HeroRewardedSelect, "HeroRewardedSelect"},
                {OfferType::HeroRewardedOffer, "HeroRewardedOffer"}, {OfferType::MegaWheelOffer, "MegaWheelOffer"},
                {OfferType::MegaWheelOfferStartGame, "MegaWheelOfferStartGame"},
                {OfferType::MegaWheelOfferEndGame, "MegaWheelOfferEndGame"})
