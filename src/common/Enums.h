/*
 * Defines the numbered vocabularies the rest of the game shares, in two halves that have to stay
 * in step. Inside the namespace, scoped enums with a 32-bit signed base give each member an
 * explicit number; after it, one name table per enum pairs those members with their text. A new
 * member therefore needs two edits, an enumerator with an unused number and a row in the table.
 * Zero has no common meaning here: in some enums it is None, in others a real choice, so a
 * value-initialised field must be checked against its own enum. Equal names in two enums often
 * have different numbers, so converting between enums needs an explicit mapping, not a cast.
 */
#pragma once
// The game's shared enumerations. Values are fixed: records, networked state and remote calls carry
// the number; member names are text the game depends on (quest conditionals, analytics, hero panel),
// so each enum has a name table (engine::EnumToString / EnumFromString).
// Names are kept letter for letter, odd spellings included.
#include <cstdint>

#include "platform/engine/Json.h"

namespace Enums {

// Zero is a real hero: a value-initialised CharacterType is Robin, and no member stands for "no
// hero", so code that needs that state has to hold it separately. Numbers run from 0 to 20 without
// gaps, which leaves 21 as the next free one.
enum class CharacterType : int32_t {
  Robin = 0,
  AkaOz = 1,
  Lumberjack = 2,
  BigG = 3,
  Tesla = 4,
  Geisha = 5,
  Sniper = 6,
  Yagami = 7,
  Sinbad = 8,
  MrShark = 9,
  Dorian = 10,
  Rasputin = 11,
  Bride = 12,
  PlagueRat = 13,
  Shaman = 14,
  Vigilante = 15,
  Migmar = 16,
  Noirsan = 17,
  Caveman = 18,
  BlackWidow = 19,
  Yondu = 20,
};

// Shares the name Ricochet with StatTypes, but the numbers differ: 0 here and 23 there. Zero is a
// real style, so a field left at its zero value selects Ricochet and does not read as unset.
enum class AttackStyle : int32_t {
  Ricochet = 0,
  FireBall = 1,
  Cutting = 2,
  Summoning = 3,
  ThreeAxes = 4,
  Frozen = 5,
  ToxicCloud = 6,
  Plague = 7,
  Skull = 8,
  FireSlash = 9,
  ToxicCone = 10,
  Boomerang = 11,
  SnipeBullet = 12,
  Parley = 13,
  DrainLife = 14,
  B = 15,
  C = 16,
  D = 17,
  BunnyHop = 18,
  Charge = 19,
  Rage = 20,
  Chakram = 21,
  Bones = 22,
  Web = 23,
};

// The numbers rise with the reach the names describe, so relational comparison on this enum gives
// a usable order: Melee (0) < Mid (2) < Long (3). A range class added between two others could not
// keep that order without renumbering, because the values have no gaps.
enum class AttackRangeTypes : int32_t {
  Melee = 0,
  Short = 1,
  Mid = 2,
  Long = 3,
};

// Keys the sets that ContentValidator returns. std::set orders them by number, so iteration
// follows the values below and not the alphabet: Health (2) comes before Damage (4), and None
// would come first of all. Real stats fill 0 to 36 without gaps, so an array indexed by stat needs
// 37 slots.
enum class StatTypes : int32_t {
  // Lies below zero because 0 belongs to Range. A value-initialised StatTypes therefore means
  // Range, and "no stat" must be assigned explicitly. Test for None before using the number as an
  // index, since -1 converted to an unsigned type becomes a huge offset.
  None = -1,
  Range = 0,
  Push = 1,
  Health = 2,
  Defence = 3,
  Damage = 4,
  MoveSpeed = 5,
  AttackSpeed = 6,
  StunChance = 7,
  XP = 8,
  DodgeChance = 9,
  DamageReduction = 10,
  CriticalChance = 11,
  DamageReflection = 12,
  HealthLeech = 13,
  ExtraShot = 14,
  DivineDeal = 15,
  HealthDamage = 16,
  DevilsDeal = 17,
  BiggerExplosion = 18,
  DoubleRicochet = 19,
  FestivalOfDeath = 20,
  EvolvedSummon = 21,
  MoreSummon = 22,
  Ricochet = 23,
  MoreSkulls = 24,
  MoreSkullLayers = 25,
  IceSkull = 26,
  FireSkull = 27,
  PoisonSkull = 28,
  BigToxicCloud = 29,
  DiseaseCloud = 30,
  ToxicPlague = 31,
  BullRush = 32,
  Regen = 33,
  LongRage = 34,
  ImprovedWeb = 35,
  // The highest number in use. A stat added after it takes 37, and anything sized by the last
  // member has to grow with it.
  BasicStats = 36,
};

// Has no None, so zero is a real text kind, Xp. That name is written with a small p, unlike XP in
// StatTypes, EnemyRewardTypes and PlayerSavedDataType, so the texts of the two spellings are not
// identical.
enum class PlayerTextType : int32_t {
  Xp = 0,
  Heal = 1,
  Dodge = 2,
  Critical = 3,
  DeathStrike = 4,
  Stun = 5,
  Damage = 6,
};

// The colours fill 1 to 6, with None before them and Spreaded after them. A loop or random pick
// over the colours alone has to run from Yellow to Blue; taking the last member as its end would
// also include Spreaded.
enum class XPStarTypes : int32_t {
  None = 0,
  Yellow = 1,
  Red = 2,
  Pink = 3,
  Purple = 4,
  Green = 5,
  Blue = 6,
  // Not a colour, although it directly follows them. A range check for colours must stop at 6.
  Spreaded = 7,
};

// PlayerAIStates has a state for each booster, but in another order, so no fixed offset links the
// two: Level is 1 here and LevelUpBooster 10 there, Heal 2 and HealBooster 8, Coin 3 and
// CoinBooster 9. Adding 7 to Level would give 8, which is HealBooster.
enum class CoopBoosterTypes : int32_t {
  None = 0,
  Level = 1,
  Heal = 2,
  Coin = 3,
};

// Numbers run from 0 to 23 without gaps and there is no None, so a zero value names Puffo and the
// next free number is 24. Neither EnemyType nor EnemyZone can be computed from the number; the
// enum itself holds no such grouping.
enum class EnemyName : int32_t {
  Puffo = 0,
  Birdy = 1,
  Greeny = 2,
  Herco = 3,
  Owly = 4,
  Wendy = 5,
  Sunny = 6,
  Wormy = 7,
  Prayo = 8,
  Cacto = 9,
  Lizzy = 10,
  Hotty = 11,
  Smelly = 12,
  Lady = 13,
  Beety = 14,
  Demono = 15,
  Hoggy = 16,
  Robby = 17,
  Froggy = 18,
  Mushy = 19,
  Potato = 20,
  Skeleto = 21,
  Jelly = 22,
  Kangoo = 23,
};

// Zero is Standart, so an enemy record whose type is left at zero counts as an ordinary enemy and
// not as an unset one.
enum class EnemyType : int32_t {
  Standart = 0,
  MiniBoss = 1,
  Patroller = 2,
};

// A zone left at zero reads as Forest. Special comes last, so a loop meant for the four named
// landscapes covers 0 to 3 and leaves out 4.
enum class EnemyZone : int32_t {
  Forest = 0,
  Desert = 1,
  Cave = 2,
  Cemetery = 3,
  Special = 4,
};

// Zero is DirectShot, a real kind of shot, so there is no value that says "fires nothing"; that
// has to be expressed outside this enum.
enum class MissileType : int32_t {
  DirectShot = 0,
  ArcingShot = 1,
  AreaOfEffectShot = 2,
};

// Not interchangeable with PlayerAIStates. None (0) and Dead (6) happen to have the same numbers
// in both, but 1 is Chase here and CollectStar there, and Patrol is 9 here and 13 there. A state
// number therefore only makes sense together with the kind of actor it came from.
enum class EnemyAIStates : int32_t {
  None = 0,
  Chase = 1,
  Attack = 2,
  Idle = 3,
  Home = 4,
  Target = 5,
  Dead = 6,
  Try = 7,
  Stunned = 8,
  Patrol = 9,
};

// TryMode is 2, while the game mode named Try is 3 and AdvancedTry is 4. Choosing a spawn rule
// from the match mode needs a mapping; casting GameMode::Coop (2) would give TryMode.
enum class EnemyAISpawnAreaTypes : int32_t {
  Continious = 0,
  OnAllWavesClearOnMap = 1,
  TryMode = 2,
};

// Overlaps with RewardType in name only. USD is 3 here, 7 in RewardType and 2 in CostType, and
// None is 0 here but -1 in RewardType, so an enemy's reward must be translated member by member
// before it is handled as a RewardType.
enum class EnemyRewardTypes : int32_t {
  None = 0,
  XP = 1,
  Coin = 2,
  USD = 3,
};

// Plain numbers, not bit flags. Combining Stun (1) and Slow (2) with a bitwise or gives 3, which
// is Poison. Several debuffs at once need a container or separate fields, or a mask built by
// shifting, such as 1 << 3 for Poison.
enum class DebuffTypes : int32_t {
  None = 0,
  Stun = 1,
  Slow = 2,
  Poison = 3,
  Fire = 4,
};

// EnemyRangeStatsData::AdjustForMode switches on this and names only SurvivorIO and BounterHunter;
// the other members, None included, take its default branch and keep the stored range. A new mode
// lands there too until it gets a case of its own. EndGameRewardsData starts out as Hunt, which is
// also the zero value.
enum class GameMode : int32_t {
  Hunt = 0,
  HardcoreHunt = 1,
  Coop = 2,
  Try = 3,
  AdvancedTry = 4,
  // In this mode AdjustForMode replaces both the detect and the lost range with 10000, whatever
  // was authored.
  SurvivorIO = 5,
  IntroTutorial = 6,
  // Here the same ranges are scaled by 1.5, so an authored 10 becomes 15. The text of this member
  // is "BounterHunter", which matches neither BountyHunter in TutorialStates nor BountyHunt in
  // GamePlayTutorialStates.
  BounterHunter = 7,
  // Placed last instead of at zero, so an unset mode has to be assigned explicitly; a zeroed field
  // means Hunt. The other modes fill 0 to 7, and a loop over them has to stop before this one.
  None = 8,
};

// Numbered independently of EnemyAIStates, even where the names agree. The three booster states
// sit together at 8 to 10, so a range check can find them, but their order differs from that of
// CoopBoosterTypes. The numbers are identities; their order says nothing about priority.
enum class PlayerAIStates : int32_t {
  None = 0,
  CollectStar = 1,
  AttackEnemy = 2,
  FollowEnemy = 3,
  TargetArea = 4,
  ReturnBase = 5,
  Dead = 6,
  Defend = 7,
  HealBooster = 8,
  CoinBooster = 9,
  LevelUpBooster = 10,
  Wait = 11,
  Shadow = 12,
  Patrol = 13,
};

// Shares Gold (0) and Diamond (1) with CostType, which makes a cast between the two look as if it
// works. It fails from 2 on: Key has the number CostType uses for USD, and USD is 7 here, a number
// CostType has no member for.
enum class RewardType : int32_t {
  // Negative because 0 is Gold. A reward left at its zero value is therefore a Gold reward and not
  // an empty one, so an empty reward needs this member set explicitly.
  None = -1,
  Gold = 0,
  Diamond = 1,
  Key = 2,
  CharacterToken = 3,
  BattleToken = 4,
  Trophy = 5,
  TokenBoost = 6,
  USD = 7,
  NoAds = 8,
  AdSkip = 9,
  MegaCashWheel = 10,
  NoAdsPremium = 11,
  PiggyWheel = 12,
};

// Single is the only member that isn't named as a box; the rest fill 1 to 5. Box and RegularBox
// are separate values, so a check for one does not cover the other, while a check for anything but
// Single covers all five.
enum class RewardContentType : int32_t {
  Single = 0,
  Box = 1,
  RegularBox = 2,
  BigBox = 3,
  MegaBox = 4,
  GameEndBox = 5,
};

// Says what is paid, where RewardType says what is received. USD and IAP are separate members, so
// code that treats them alike has to name both. No member stands for "free", and a cost type left
// at zero reads as Gold.
enum class CostType : int32_t {
  Gold = 0,
  Diamond = 1,
  USD = 2,
  IAP = 3,
};

// Daily (0), Weekly (10) and Monthly (11) are not adjacent and do not match Recurrence, which
// numbers them 1, 2 and 3, so a refresh period has to be looked up, not calculated. Likewise Gold
// is 3 here but 0 in both RewardType and CostType, and PiggyWheel is 13 here but 12 in RewardType.
enum class ShopContentType : int32_t {
  Daily = 0,
  Regular = 1,
  Gems = 2,
  Gold = 3,
  Heroes = 4,
  NoAds = 5,
  // Spelled SkipAds here and AdSkip in RewardType, so text taken from one enum finds no equal name
  // in the other.
  SkipAds = 6,
  SeasonPass = 7,
  PremiumWheel = 8,
  Offer = 9,
  Weekly = 10,
  Monthly = 11,
  MegaWheel = 12,
  PiggyWheel = 13,
  Extra2 = 14,
};

// The shop and reward enums name wheels too, under other names and numbers: Piggy is 4 here,
// PiggyWheel is 13 in ShopContentType and 12 in RewardType. Mega has two wheels here, MegaNormal
// and MegaUltimate, so a single shop or reward entry for it doesn't by itself tell which one is
// meant.
enum class WheelType : int32_t {
  Normal = 0,
  Premium = 1,
  MegaNormal = 2,
  MegaUltimate = 3,
  Piggy = 4,
};

// Separates quests by what they count. Zero is EnemyKill, so a quest record that leaves its type
// at zero becomes a kill quest.
enum class QuestType : int32_t {
  EnemyKill = 0,
  PlayerEvents = 1,
};

// Agrees with Recurrence for the first three numbers (General 0, daily 1, weekly 2) and then parts
// from it: 3 is SP_Coop here and Monthly there. A cast that works for daily and weekly quests
// would turn a coop quest into a monthly one. The underscore is part of the member's text.
enum class QuestSaveType : int32_t {
  General = 0,
  SP_Daily = 1,
  SP_Weekly = 2,
  SP_Coop = 3,
  SP_Hunt = 4,
};

// Names what gets refreshed, while Recurrence names how often. The two are independent axes and
// their numbers overlap, so 2 is Quest here and Weekly there.
enum class RefreshTypes : int32_t {
  Shop = 0,
  Bestiary = 1,
  Quest = 2,
  SeasonPass = 3,
  RewardLadder = 4,
};

// From Daily (1) to Yearly (5) the numbers rise with the length of the period, so comparing two of
// these tells which one lasts longer. General (0) sorts below them without naming a period, so
// leave it out of such comparisons.
enum class Recurrence : int32_t {
  General = 0,
  Daily = 1,
  Weekly = 2,
  Monthly = 3,
  Seasonly = 4,
  Yearly = 5,
};

// Zero is Name, a real entry, so there is no number that stands for "no field". SeasonFreeReceived
// and SeasonPremiumReceived are separate entries; updating one tells nothing about the other. XP
// is 3 here, but 8 in StatTypes and 1 in EnemyRewardTypes.
enum class PlayerSavedDataType : int32_t {
  Name = 0,
  SelectedHero = 1,
  Level = 2,
  XP = 3,
  TrophyReceived = 4,
  SeasonFreeReceived = 5,
  SeasonPremiumReceived = 6,
  SelectedMode = 7,
  ActiveSeasonID = 8,
  LoginDaysCount = 9,
};

// Home is 0 here and in UIState, but from there on the two differ: 2 is Shop in this enum and
// SeasonPass in the other. Store the two in separate fields, because the bare number doesn't show
// which one it came from.
enum class MenuState : int32_t {
  Home = 0,
  Hero = 1,
  Shop = 2,
  Events = 3,
  Clan = 4,
  Wallet = 5,
  Leaderboard = 6,
};

// Zero is Home, so a value-initialised state is the home state and no separate "nothing open"
// member exists. Bestiary is spelled the same here as in RefreshTypes, but it is 4 here and 1
// there.
enum class UIState : int32_t {
  Home = 0,
  Settings = 1,
  SeasonPass = 2,
  TrophyPass = 3,
  Bestiary = 4,
  SPQuest = 5,
  Profile = 6,
  ChangeMode = 7,
  WelcomeOffer = 8,
  RateUs = 9,
};

// Separate from GamePlayTutorialStates, with None at 0 in both. The same subject has unrelated
// numbers in the two: FirstGame is 1 here and FirstGameIntro 6 there, Survive is 10 here and
// SurviveIntro 7 there. A saved step must be read back with the enum it was written from.
enum class TutorialStates : int32_t {
  None = 0,
  FirstGame = 1,
  Trophy = 2,
  // The text is "Beastiary", while RefreshTypes and UIState say "Bestiary". Text taken from those
  // enums is not equal to this one, so link them by enumerator and not by name.
  Beastiary = 3,
  SeasonPass = 4,
  Character = 5,
  Events = 6,
  CharacterName = 7,
  WelcomeOffer = 8,
  Wallet = 9,
  Survive = 10,
  BountyHunter = 11,
  GromWheel = 12,
  CashRally = 13,
  PiggyBank = 14,
};

// Attack and Heal also exist in other enums with other meanings, so the qualified name matters
// when reading a switch. Both intro members come after the single steps in number (6 and 7), so
// sorting by value does not put FirstGameIntro before Move.
enum class GamePlayTutorialStates : int32_t {
  None = 0,
  Move = 1,
  Attack = 2,
  Heal = 3,
  Boss = 4,
  Ability = 5,
  FirstGameIntro = 6,
  SurviveIntro = 7,
  BountyHunt = 8,
  Coop = 9,
};

// Starts like ButtonFailEffectType, with Special 0 and Basic 1, but the lists have different
// lengths. Switch is 6 and Rotate 7 here, against 5 and 6 there, so casting a success Switch to
// the fail enum would give Rotate. Zero is Special and there is no None, so a button without an
// effect needs another way to say so.
enum class ButtonSuccessEffectType : int32_t {
  Special = 0,
  Basic = 1,
  Bounce = 2,
  Power = 3,
  Push = 4,
  Punch = 5,
  Switch = 6,
  Rotate = 7,
};

// One member shorter than the success list, so its numbers end at 6. A value of 7, valid there as
// Rotate, has no member here.
enum class ButtonFailEffectType : int32_t {
  Special = 0,
  Basic = 1,
  Shake = 2,
  Blackout = 3,
  Fall = 4,
  Switch = 5,
  Rotate = 6,
};

// Unlike the two effect enums, this one has a None at zero, so a value-initialised field asks for
// no haptic. The three impacts are adjacent and rise in strength from 5 to 7, which keeps them
// usable as a range.
enum class ButtonHapticType : int32_t {
  None = 0,
  Success = 1,
  Selection = 2,
  Warning = 3,
  Failure = 4,
  LightImpact = 5,
  MediumImpact = 6,
  HeavyImpact = 7,
};

// Only two members, and zero is SFX, so an uninitialised choice can't be told apart from a
// deliberate one.
enum class SettingType : int32_t {
  SFX = 0,
  Music = 1,
};

// The colour names also found in XPStarTypes have other numbers there: Red is 5 here and 2 there,
// Yellow 8 and 1, Purple 9 and 4. An outline for a star has to be chosen by a mapping. The list
// also mixes plain colours with named styles such as Epic, so it can't be read as colours only.
enum class TextOutlineColor : int32_t {
  None = 0,
  Half = 1,
  Black = 2,
  Grey = 3,
  White = 4,
  Red = 5,
  Green = 6,
  Blue = 7,
  Yellow = 8,
  Purple = 9,
  Pink = 10,
  Orange = 11,
  // Separate from Black (2), so a check for Black does not include it. The underscore belongs to
  // the text as well.
  Underlay_Black = 12,
  Epic = 13,
  Fantastic = 14,
  Special = 15,
};

// Shares several names with GameplaySoundTypes under other numbers: GameOver is 3 here and 7
// there, SelectedAbility 6 and 12, CharacterUpgrade 7 and 14, BossHunted 24 and 17. A number
// passed to the wrong sound list would often still be a valid member, just another sound.
enum class MainMenuSoundTypes : int32_t {
  // Gives the menu list a silent zero value. None of the three other sound enums has one, so there
  // a zero selects a real sound.
  None = 0,
  CancelButton = 1,
  CaharacterSelect = 2,
  GameOver = 3,
  PlayButton = 4,
  SectionSelect = 5,
  SelectedAbility = 6,
  CharacterUpgrade = 7,
  ClaimReward = 8,
  DailyDeals = 9,
  TrophyRoad = 10,
  ClaimChest = 11,
  RewardPanel = 12,
  GotReward = 13,
  NextReward = 14,
  WelcomePrize = 15,
  TrophyWait = 16,
  TrophyContinue = 17,
  SeasonPass = 18,
  NegativeButton = 19,
  OpenWelcomePrize = 20,
  GromWheelOpen = 21,
  GromWheelRotate = 22,
  GromWheelConfetti = 23,
  BossHunted = 24,
  GainUsdVfx = 25,
  LevelCompleteVictory = 26,
  LevelCompleteDefeat = 27,
  LevelCompleteMoney = 28,
  PopupOpen = 29,
};

// Zero is Attack, so a value-initialised field names a sound and not silence. BossHuntedCongratz
// (16) and BossHunted (17) are two entries next to each other, easy to confuse when picking by
// number.
enum class GameplaySoundTypes : int32_t {
  Attack = 0,
  Footstep = 1,
  CardSelect = 2,
  Damage = 3,
  Jump = 4,
  Victory = 5,
  Lose = 6,
  GameOver = 7,
  Healing = 8,
  GameStart = 9,
  CollectStars = 10,
  DefeatScreen = 11,
  SelectedAbility = 12,
  PlayerDead = 13,
  CharacterUpgrade = 14,
  BossWarning = 15,
  BossHuntedCongratz = 16,
  BossHunted = 17,
  LeftSecond = 18,
  Crown = 19,
  CameraZoom = 20,
};

// Attack is 0 here and in GameplaySoundTypes, but 1 is Walk here and Footstep there, and 2 is
// Spawn against CardSelect. Code that handles both lists has to keep track of which one a number
// belongs to.
enum class BossSoundTypes : int32_t {
  Attack = 0,
  Walk = 1,
  Spawn = 2,
  Idle = 3,
};

// Far fewer entries than GameMode, so a match mode must be mapped to a track. A cast would go
// wrong at once: GameMode::Hunt is 0, which is Menu here, while the hunt track is 1.
enum class BackgroundSoundTypes : int32_t {
  Menu = 0,
  GameplayHunt = 1,
  GameplaySurviveIO = 2,
};

}  // namespace Enums

// The tables stand outside the namespace, which is why each enumerator is written with its full
// Enums:: name. They follow the order of the declarations above, and within a table the rows
// follow the numbers, so comparing the two side by side shows a missing row. Each string repeats
// its identifier exactly; renaming an enumerator means deciding separately about its text, since
// data that stores the old text would no longer match a changed row.
GAME_ENUM_NAMES(Enums::CharacterType, {Enums::CharacterType::Robin, "Robin"}, {Enums::CharacterType::AkaOz, "AkaOz"},
                {Enums::CharacterType::Lumberjack, "Lumberjack"}, {Enums::CharacterType::BigG, "BigG"},
                {Enums::CharacterType::Tesla, "Tesla"}, {Enums::CharacterType::Geisha, "Geisha"},
                {Enums::CharacterType::Sniper, "Sniper"}, {Enums::CharacterType::Yagami, "Yagami"},
                {Enums::CharacterType::Sinbad, "Sinbad"}, {Enums::CharacterType::MrShark, "MrShark"},
                {Enums::CharacterType::Dorian, "Dorian"}, {Enums::CharacterType::Rasputin, "Rasputin"},
                {Enums::CharacterType::Bride, "Bride"}, {Enums::CharacterType::PlagueRat, "PlagueRat"},
                {Enums::CharacterType::Shaman, "Shaman"}, {Enums::CharacterType::Vigilante, "Vigilante"},
                {Enums::CharacterType::Migmar, "Migmar"}, {Enums::CharacterType::Noirsan, "Noirsan"},
                {Enums::CharacterType::Caveman, "Caveman"}, {Enums::CharacterType::BlackWidow, "BlackWidow"},
                {Enums::CharacterType::Yondu, "Yondu"})

GAME_ENUM_NAMES(Enums::AttackStyle, {Enums::AttackStyle::Ricochet, "Ricochet"},
                {Enums::AttackStyle::FireBall, "FireBall"}, {Enums::AttackStyle::Cutting, "Cutting"},
                {Enums::AttackStyle::Summoning, "Summoning"}, {Enums::AttackStyle::ThreeAxes, "ThreeAxes"},
                {Enums::AttackStyle::Frozen, "Frozen"}, {Enums::AttackStyle::ToxicCloud, "ToxicCloud"},
                {Enums::AttackStyle::Plague, "Plague"}, {Enums::AttackStyle::Skull, "Skull"},
                {Enums::AttackStyle::FireSlash, "FireSlash"}, {Enums::AttackStyle::ToxicCone, "ToxicCone"},
                {Enums::AttackStyle::Boomerang, "Boomerang"}, {Enums::AttackStyle::SnipeBullet, "SnipeBullet"},
                {Enums::AttackStyle::Parley, "Parley"}, {Enums::AttackStyle::DrainLife, "DrainLife"},
                {Enums::AttackStyle::B, "B"}, {Enums::AttackStyle::C, "C"}, {Enums::AttackStyle::D, "D"},
                {Enums::AttackStyle::BunnyHop, "BunnyHop"}, {Enums::AttackStyle::Charge, "Charge"},
                {Enums::AttackStyle::Rage, "Rage"}, {Enums::AttackStyle::Chakram, "Chakram"},
                {Enums::AttackStyle::Bones, "Bones"}, {Enums::AttackStyle::Web, "Web"})

GAME_ENUM_NAMES(Enums::AttackRangeTypes, {Enums::AttackRangeTypes::Melee, "Melee"},
                {Enums::AttackRangeTypes::Short, "Short"}, {Enums::AttackRangeTypes::Mid, "Mid"},
                {Enums::AttackRangeTypes::Long, "Long"})

GAME_ENUM_NAMES(Enums::StatTypes, {Enums::StatTypes::None, "None"}, {Enums::StatTypes::Range, "Range"},
                {Enums::StatTypes::Push, "Push"}, {Enums::StatTypes::Health, "Health"},
                {Enums::StatTypes::Defence, "Defence"}, {Enums::StatTypes::Damage, "Damage"},
                {Enums::StatTypes::MoveSpeed, "MoveSpeed"}, {Enums::StatTypes::AttackSpeed, "AttackSpeed"},
                {Enums::StatTypes::StunChance, "StunChance"}, {Enums::StatTypes::XP, "XP"},
                {Enums::StatTypes::DodgeChance, "DodgeChance"}, {Enums::StatTypes::DamageReduction, "DamageReduction"},
                {Enums::StatTypes::CriticalChance, "CriticalChance"},
                {Enums::StatTypes::DamageReflection, "DamageReflection"},
                {Enums::StatTypes::HealthLeech, "HealthLeech"}, {Enums::StatTypes::ExtraShot, "ExtraShot"},
                {Enums::StatTypes::DivineDeal, "DivineDeal"}, {Enums::StatTypes::HealthDamage, "HealthDamage"},
                {Enums::StatTypes::DevilsDeal, "DevilsDeal"}, {Enums::StatTypes::BiggerExplosion, "BiggerExplosion"},
                {Enums::StatTypes::DoubleRicochet, "DoubleRicochet"},
                {Enums::StatTypes::FestivalOfDeath, "FestivalOfDeath"},
                {Enums::StatTypes::EvolvedSummon, "EvolvedSummon"}, {Enums::StatTypes::MoreSummon, "MoreSummon"},
                {Enums::StatTypes::Ricochet, "Ricochet"}, {Enums::StatTypes::MoreSkulls, "MoreSkulls"},
                {Enums::StatTypes::MoreSkullLayers, "MoreSkullLayers"}, {Enums::StatTypes::IceSkull, "IceSkull"},
                {Enums::StatTypes::FireSkull, "FireSkull"}, {Enums::StatTypes::PoisonSkull, "PoisonSkull"},
                {Enums::StatTypes::BigToxicCloud, "BigToxicCloud"}, {Enums::StatTypes::DiseaseCloud, "DiseaseCloud"},
                {Enums::StatTypes::ToxicPlague, "ToxicPlague"}, {Enums::StatTypes::BullRush, "BullRush"},
                {Enums::StatTypes::Regen, "Regen"}, {Enums::StatTypes::LongRage, "LongRage"},
                {Enums::StatTypes::ImprovedWeb, "ImprovedWeb"}, {Enums::StatTypes::BasicStats, "BasicStats"})

GAME_ENUM_NAMES(Enums::PlayerTextType, {Enums::PlayerTextType::Xp, "Xp"}, {Enums::PlayerTextType::Heal, "Heal"},
                {Enums::PlayerTextType::Dodge, "Dodge"}, {Enums::PlayerTextType::Critical, "Critical"},
                {Enums::PlayerTextType::DeathStrike, "DeathStrike"}, {Enums::PlayerTextType::Stun, "Stun"},
                {Enums::PlayerTextType::Damage, "Damage"})

GAME_ENUM_NAMES(Enums::XPStarTypes, {Enums::XPStarTypes::None, "None"}, {Enums::XPStarTypes::Yellow, "Yellow"},
                {Enums::XPStarTypes::Red, "Red"}, {Enums::XPStarTypes::Pink, "Pink"},
                {Enums::XPStarTypes::Purple, "Purple"}, {Enums::XPStarTypes::Green, "Green"},
                {Enums::XPStarTypes::Blue, "Blue"}, {Enums::XPStarTypes::Spreaded, "Spreaded"})

GAME_ENUM_NAMES(Enums::CoopBoosterTypes, {Enums::CoopBoosterTypes::None, "None"},
                {Enums::CoopBoosterTypes::Level, "Level"}, {Enums::CoopBoosterTypes::Heal, "Heal"},
                {Enums::CoopBoosterTypes::Coin, "Coin"})

GAME_ENUM_NAMES(Enums::EnemyName, {Enums::EnemyName::Puffo, "Puffo"}, {Enums::EnemyName::Birdy, "Birdy"},
                {Enums::EnemyName::Greeny, "Greeny"}, {Enums::EnemyName::Herco, "Herco"},
                {Enums::EnemyName::Owly, "Owly"}, {Enums::EnemyName::Wendy, "Wendy"},
                {Enums::EnemyName::Sunny, "Sunny"}, {Enums::EnemyName::Wormy, "Wormy"},
                {Enums::EnemyName::Prayo, "Prayo"}, {Enums::EnemyName::Cacto, "Cacto"},
                {Enums::EnemyName::Lizzy, "Lizzy"}, {Enums::EnemyName::Hotty, "Hotty"},
                {Enums::EnemyName::Smelly, "Smelly"}, {Enums::EnemyName::Lady, "Lady"},
                {Enums::EnemyName::Beety, "Beety"}, {Enums::EnemyName::Demono, "Demono"},
                {Enums::EnemyName::Hoggy, "Hoggy"}, {Enums::EnemyName::Robby, "Robby"},
                {Enums::EnemyName::Froggy, "Froggy"}, {Enums::EnemyName::Mushy, "Mushy"},
                {Enums::EnemyName::Potato, "Potato"}, {Enums::EnemyName::Skeleto, "Skeleto"},
                {Enums::EnemyName::Jelly, "Jelly"}, {Enums::EnemyName::Kangoo, "Kangoo"})

GAME_ENUM_NAMES(Enums::EnemyType, {Enums::EnemyType::Standart, "Standart"}, {Enums::EnemyType::MiniBoss, "MiniBoss"},
                {Enums::EnemyType::Patroller, "Patroller"})

GAME_ENUM_NAMES(Enums::EnemyZone, {Enums::EnemyZone::Forest, "Forest"}, {Enums::EnemyZone::Desert, "Desert"},
                {Enums::EnemyZone::Cave, "Cave"}, {Enums::EnemyZone::Cemetery, "Cemetery"},
                {Enums::EnemyZone::Special, "Special"})

GAME_ENUM_NAMES(Enums::MissileType, {Enums::MissileType::DirectShot, "DirectShot"},
                {Enums::MissileType::ArcingShot, "ArcingShot"},
                {Enums::MissileType::AreaOfEffectShot, "AreaOfEffectShot"})

GAME_ENUM_NAMES(Enums::EnemyAIStates, {Enums::EnemyAIStates::None, "None"}, {Enums::EnemyAIStates::Chase, "Chase"},
                {Enums::EnemyAIStates::Attack, "Attack"}, {Enums::EnemyAIStates::Idle, "Idle"},
                {Enums::EnemyAIStates::Home, "Home"}, {Enums::EnemyAIStates::Target, "Target"},
                {Enums::EnemyAIStates::Dead, "Dead"}, {Enums::EnemyAIStates::Try, "Try"},
                {Enums::EnemyAIStates::Stunned, "Stunned"}, {Enums::EnemyAIStates::Patrol, "Patrol"})

GAME_ENUM_NAMES(Enums::EnemyAISpawnAreaTypes, {Enums::EnemyAISpawnAreaTypes::Continious, "Continious"},
                {Enums::EnemyAISpawnAreaTypes::OnAllWavesClearOnMap, "OnAllWavesClearOnMap"},
                {Enums::EnemyAISpawnAreaTypes::TryMode, "TryMode"})

GAME_ENUM_NAMES(Enums::EnemyRewardTypes, {Enums::EnemyRewardTypes::None, "None"}, {Enums::EnemyRewardTypes::XP, "XP"},
                {Enums::EnemyRewardTypes::Coin, "Coin"}, {Enums::EnemyRewardTypes::USD, "USD"})

GAME_ENUM_NAMES(Enums::DebuffTypes, {Enums::DebuffTypes::None, "None"}, {Enums::DebuffTypes::Stun, "Stun"},
                {Enums::DebuffTypes::Slow, "Slow"}, {Enums::DebuffTypes::Poison, "Poison"},
                {Enums::DebuffTypes::Fire, "Fire"})

GAME_ENUM_NAMES(Enums::GameMode, {Enums::GameMode::Hunt, "Hunt"}, {Enums::GameMode::HardcoreHunt, "HardcoreHunt"},
                {Enums::GameMode::Coop, "Coop"}, {Enums::GameMode::Try, "Try"},
                {Enums::GameMode::AdvancedTry, "AdvancedTry"}, {Enums::GameMode::SurvivorIO, "SurvivorIO"},
                {Enums::GameMode::IntroTutorial, "IntroTutorial"}, {Enums::GameMode::BounterHunter, "BounterHunter"},
                {Enums::GameMode::None, "None"})

GAME_ENUM_NAMES(Enums::PlayerAIStates, {Enums::PlayerAIStates::None, "None"},
                {Enums::PlayerAIStates::CollectStar, "CollectStar"},
                {Enums::PlayerAIStates::AttackEnemy, "AttackEnemy"},
                {Enums::PlayerAIStates::FollowEnemy, "FollowEnemy"}, {Enums::PlayerAIStates::TargetArea, "TargetArea"},
                {Enums::PlayerAIStates::ReturnBase, "ReturnBase"}, {Enums::PlayerAIStates::Dead, "Dead"},
                {Enums::PlayerAIStates::Defend, "Defend"}, {Enums::PlayerAIStates::HealBooster, "HealBooster"},
                {Enums::PlayerAIStates::CoinBooster, "CoinBooster"},
                {Enums::PlayerAIStates::LevelUpBooster, "LevelUpBooster"}, {Enums::PlayerAIStates::Wait, "Wait"},
                {Enums::PlayerAIStates::Shadow, "Shadow"}, {Enums::PlayerAIStates::Patrol, "Patrol"})

GAME_ENUM_NAMES(Enums::RewardType, {Enums::RewardType::None, "None"}, {Enums::RewardType::Gold, "Gold"},
                {Enums::RewardType::Diamond, "Diamond"}, {Enums::RewardType::Key, "Key"},
                {Enums::RewardType::CharacterToken, "CharacterToken"}, {Enums::RewardType::BattleToken, "BattleToken"},
                {Enums::RewardType::Trophy, "Trophy"}, {Enums::RewardType::TokenBoost, "TokenBoost"},
                {Enums::RewardType::USD, "USD"}, {Enums::RewardType::NoAds, "NoAds"},
                {Enums::RewardType::AdSkip, "AdSkip"}, {Enums::RewardType::MegaCashWheel, "MegaCashWheel"},
                {Enums::RewardType::NoAdsPremium, "NoAdsPremium"}, {Enums::RewardType::PiggyWheel, "PiggyWheel"})

GAME_ENUM_NAMES(Enums::RewardContentType, {Enums::RewardContentType::Single, "Single"},
                {Enums::RewardContentType::Box, "Box"}, {Enums::RewardContentType::RegularBox, "RegularBox"},
                {Enums::RewardContentType::BigBox, "BigBox"}, {Enums::RewardContentType::MegaBox, "MegaBox"},
                {Enums::RewardContentType::GameEndBox, "GameEndBox"})

GAME_ENUM_NAMES(Enums::CostType, {Enums::CostType::Gold, "Gold"}, {Enums::CostType::Diamond, "Diamond"},
                {Enums::CostType::USD, "USD"}, {Enums::CostType::IAP, "IAP"})

GAME_ENUM_NAMES(Enums::ShopContentType, {Enums::ShopContentType::Daily, "Daily"},
                {Enums::ShopContentType::Regular, "Regular"}, {Enums::ShopContentType::Gems, "Gems"},
                {Enums::ShopContentType::Gold, "Gold"}, {Enums::ShopContentType::Heroes, "Heroes"},
                {Enums::ShopContentType::NoAds, "NoAds"}, {Enums::ShopContentType::SkipAds, "SkipAds"},
                {Enums::ShopContentType::SeasonPass, "SeasonPass"},
                {Enums::ShopContentType::PremiumWheel, "PremiumWheel"}, {Enums::ShopContentType::Offer, "Offer"},
                {Enums::ShopContentType::Weekly, "Weekly"}, {Enums::ShopContentType::Monthly, "Monthly"},
                {Enums::ShopContentType::MegaWheel, "MegaWheel"}, {Enums::ShopContentType::PiggyWheel, "PiggyWheel"},
                {Enums::ShopContentType::Extra2, "Extra2"})

GAME_ENUM_NAMES(Enums::WheelType, {Enums::WheelType::Normal, "Normal"}, {Enums::WheelType::Premium, "Premium"},
                {Enums::WheelType::MegaNormal, "MegaNormal"}, {Enums::WheelType::MegaUltimate, "MegaUltimate"},
                {Enums::WheelType::Piggy, "Piggy"})

GAME_ENUM_NAMES(Enums::QuestType, {Enums::QuestType::EnemyKill, "EnemyKill"},
                {Enums::QuestType::PlayerEvents, "PlayerEvents"})

GAME_ENUM_NAMES(Enums::QuestSaveType, {Enums::QuestSaveType::General, "General"},
                {Enums::QuestSaveType::SP_Daily, "SP_Daily"}, {Enums::QuestSaveType::SP_Weekly, "SP_Weekly"},
                {Enums::QuestSaveType::SP_Coop, "SP_Coop"}, {Enums::QuestSaveType::SP_Hunt, "SP_Hunt"})

GAME_ENUM_NAMES(Enums::RefreshTypes, {Enums::RefreshTypes::Shop, "Shop"}, {Enums::RefreshTypes::Bestiary, "Bestiary"},
                {Enums::RefreshTypes::Quest, "Quest"}, {Enums::RefreshTypes::SeasonPass, "SeasonPass"},
                {Enums::RefreshTypes::RewardLadder, "RewardLadder"})

GAME_ENUM_NAMES(Enums::Recurrence, {Enums::Recurrence::General, "General"}, {Enums::Recurrence::Daily, "Daily"},
                {Enums::Recurrence::Weekly, "Weekly"}, {Enums::Recurrence::Monthly, "Monthly"},
                {Enums::Recurrence::Seasonly, "Seasonly"}, {Enums::Recurrence::Yearly, "Yearly"})

GAME_ENUM_NAMES(Enums::PlayerSavedDataType, {Enums::PlayerSavedDataType::Name, "Name"},
                {Enums::PlayerSavedDataType::SelectedHero, "SelectedHero"},
                {Enums::PlayerSavedDataType::Level, "Level"}, {Enums::PlayerSavedDataType::XP, "XP"},
                {Enums::PlayerSavedDataType::TrophyReceived, "TrophyReceived"},
                {Enums::PlayerSavedDataType::SeasonFreeReceived, "SeasonFreeReceived"},
                {Enums::PlayerSavedDataType::SeasonPremiumReceived, "SeasonPremiumReceived"},
                {Enums::PlayerSavedDataType::SelectedMode, "SelectedMode"},
                {Enums::PlayerSavedDataType::ActiveSeasonID, "ActiveSeasonID"},
                {Enums::PlayerSavedDataType::LoginDaysCount, "LoginDaysCount"})

GAME_ENUM_NAMES(Enums::MenuState, {Enums::MenuState::Home, "Home"}, {Enums::MenuState::Hero, "Hero"},
                {Enums::MenuState::Shop, "Shop"}, {Enums::MenuState::Events, "Events"},
                {Enums::MenuState::Clan, "Clan"}, {Enums::MenuState::Wallet, "Wallet"},
                {Enums::MenuState::Leaderboard, "Leaderboard"})

GAME_ENUM_NAMES(Enums::UIState, {Enums::UIState::Home, "Home"}, {Enums::UIState::Settings, "Settings"},
                {Enums::UIState::SeasonPass, "SeasonPass"}, {Enums::UIState::TrophyPass, "TrophyPass"},
                {Enums::UIState::Bestiary, "Bestiary"}, {Enums::UIState::SPQuest, "SPQuest"},
                {Enums::UIState::Profile, "Profile"}, {Enums::UIState::ChangeMode, "ChangeMode"},
                {Enums::UIState::WelcomeOffer, "WelcomeOffer"}, {Enums::UIState::RateUs, "RateUs"})

GAME_ENUM_NAMES(Enums::TutorialStates, {Enums::TutorialStates::None, "None"},
                {Enums::TutorialStates::FirstGame, "FirstGame"}, {Enums::TutorialStates::Trophy, "Trophy"},
                {Enums::TutorialStates::Beastiary, "Beastiary"}, {Enums::TutorialStates::SeasonPass, "SeasonPass"},
                {Enums::TutorialStates::Character, "Character"}, {Enums::TutorialStates::Events, "Events"},
                {Enums::TutorialStates::CharacterName, "CharacterName"},
                {Enums::TutorialStates::WelcomeOffer, "WelcomeOffer"}, {Enums::TutorialStates::Wallet, "Wallet"},
                {Enums::TutorialStates::Survive, "Survive"}, {Enums::TutorialStates::BountyHunter, "BountyHunter"},
                {Enums::TutorialStates::GromWheel, "GromWheel"}, {Enums::TutorialStates::CashRally, "CashRally"},
                {Enums::TutorialStates::PiggyBank, "PiggyBank"})

GAME_ENUM_NAMES(Enums::GamePlayTutorialStates, {Enums::GamePlayTutorialStates::None, "None"},
                {Enums::GamePlayTutorialStates::Move, "Move"}, {Enums::GamePlayTutorialStates::Attack, "Attack"},
                {Enums::GamePlayTutorialStates::Heal, "Heal"}, {Enums::GamePlayTutorialStates::Boss, "Boss"},
                {Enums::GamePlayTutorialStates::Ability, "Ability"},
                {Enums::GamePlayTutorialStates::FirstGameIntro, "FirstGameIntro"},
                {Enums::GamePlayTutorialStates::SurviveIntro, "SurviveIntro"},
                {Enums::GamePlayTutorialStates::BountyHunt, "BountyHunt"},
                {Enums::GamePlayTutorialStates::Coop, "Coop"})

GAME_ENUM_NAMES(Enums::ButtonSuccessEffectType, {Enums::ButtonSuccessEffectType::Special, "Special"},
                {Enums::ButtonSuccessEffectType::Basic, "Basic"}, {Enums::ButtonSuccessEffectType::Bounce, "Bounce"},
                {Enums::ButtonSuccessEffectType::Power, "Power"}, {Enums::ButtonSuccessEffectType::Push, "Push"},
                {Enums::ButtonSuccessEffectType::Punch, "Punch"}, {Enums::ButtonSuccessEffectType::Switch, "Switch"},
                {Enums::ButtonSuccessEffectType::Rotate, "Rotate"})

GAME_ENUM_NAMES(Enums::ButtonFailEffectType, {Enums::ButtonFailEffectType::Special, "Special"},
                {Enums::ButtonFailEffectType::Basic, "Basic"}, {Enums::ButtonFailEffectType::Shake, "Shake"},
                {Enums::ButtonFailEffectType::Blackout, "Blackout"}, {Enums::ButtonFailEffectType::Fall, "Fall"},
                {Enums::ButtonFailEffectType::Switch, "Switch"}, {Enums::ButtonFailEffectType::Rotate, "Rotate"})

GAME_ENUM_NAMES(Enums::ButtonHapticType, {Enums::ButtonHapticType::None, "None"},
                {Enums::ButtonHapticType::Success, "Success"}, {Enums::ButtonHapticType::Selection, "Selection"},
                {Enums::ButtonHapticType::Warning, "Warning"}, {Enums::ButtonHapticType::Failure, "Failure"},
                {Enums::ButtonHapticType::LightImpact, "LightImpact"},
                {Enums::ButtonHapticType::MediumImpact, "MediumImpact"},
                {Enums::ButtonHapticType::HeavyImpact, "HeavyImpact"})

GAME_ENUM_NAMES(Enums::SettingType, {Enums::SettingType::SFX, "SFX"}, {Enums::SettingType::Music, "Music"})

GAME_ENUM_NAMES(Enums::TextOutlineColor, {Enums::TextOutlineColor::None, "None"},
                {Enums::TextOutlineColor::Half, "Half"}, {Enums::TextOutlineColor::Black, "Black"},
                {Enums::TextOutlineColor::Grey, "Grey"}, {Enums::TextOutlineColor::White, "White"},
                {Enums::TextOutlineColor::Red, "Red"}, {Enums::TextOutlineColor::Green, "Green"},
                {Enums::TextOutlineColor::Blue, "Blue"}, {Enums::TextOutlineColor::Yellow, "Yellow"},
                {Enums::TextOutlineColor::Purple, "Purple"}, {Enums::TextOutlineColor::Pink, "Pink"},
                {Enums::TextOutlineColor::Orange, "Orange"},
                {Enums::TextOutlineColor::Underlay_Black, "Underlay_Black"}, {Enums::TextOutlineColor::Epic, "Epic"},
                {Enums::TextOutlineColor::Fantastic, "Fantastic"}, {Enums::TextOutlineColor::Special, "Special"})

GAME_ENUM_NAMES(
    Enums::MainMenuSoundTypes, {Enums::MainMenuSoundTypes::None, "None"},
    {Enums::MainMenuSoundTypes::CancelButton, "CancelButton"},
    {Enums::MainMenuSoundTypes::CaharacterSelect, "CaharacterSelect"},
    {Enums::MainMenuSoundTypes::GameOver, "GameOver"}, {Enums::MainMenuSoundTypes::PlayButton, "PlayButton"},
    {Enums::MainMenuSoundTypes::SectionSelect, "SectionSelect"},
    {Enums::MainMenuSoundTypes::SelectedAbility, "SelectedAbility"},
    {Enums::MainMenuSoundTypes::CharacterUpgrade, "CharacterUpgrade"},
    {Enums::MainMenuSoundTypes::ClaimReward, "ClaimReward"}, {Enums::MainMenuSoundTypes::DailyDeals, "DailyDeals"},
    {Enums::MainMenuSoundTypes::TrophyRoad, "TrophyRoad"}, {Enums::MainMenuSoundTypes::ClaimChest, "ClaimChest"},
    {Enums::MainMenuSoundTypes::RewardPanel, "RewardPanel"}, {Enums::MainMenuSoundTypes::GotReward, "GotReward"},
    {Enums::MainMenuSoundTypes::NextReward, "NextReward"}, {Enums::MainMenuSoundTypes::WelcomePrize, "WelcomePrize"},
    {Enums::MainMenuSoundTypes::TrophyWait, "TrophyWait"},
    {Enums::MainMenuSoundTypes::TrophyContinue, "TrophyContinue"},
    {Enums::MainMenuSoundTypes::SeasonPass, "SeasonPass"},
    {Enums::MainMenuSoundTypes::NegativeButton, "NegativeButton"},
    {Enums::MainMenuSoundTypes::OpenWelcomePrize, "OpenWelcomePrize"},
    {Enums::MainMenuSoundTypes::GromWheelOpen, "GromWheelOpen"},
    {Enums::MainMenuSoundTypes::GromWheelRotate, "GromWheelRotate"},
    {Enums::MainMenuSoundTypes::GromWheelConfetti, "GromWheelConfetti"},
    {Enums::MainMenuSoundTypes::BossHunted, "BossHunted"}, {Enums::MainMenuSoundTypes::GainUsdVfx, "GainUsdVfx"},
    {Enums::MainMenuSoundTypes::LevelCompleteVictory, "LevelCompleteVictory"},
    {Enums::MainMenuSoundTypes::LevelCompleteDefeat, "LevelCompleteDefeat"},
    {Enums::MainMenuSoundTypes::LevelCompleteMoney, "LevelCompleteMoney"},
    {Enums::MainMenuSoundTypes::PopupOpen, "PopupOpen"})

GAME_ENUM_NAMES(Enums::GameplaySoundTypes, {Enums::GameplaySoundTypes::Attack, "Attack"},
                {Enums::GameplaySoundTypes::Footstep, "Footstep"},
                {Enums::GameplaySoundTypes::CardSelect, "CardSelect"}, {Enums::GameplaySoundTypes::Damage, "Damage"},
                {Enums::GameplaySoundTypes::Jump, "Jump"}, {Enums::GameplaySoundTypes::Victory, "Victory"},
                {Enums::GameplaySoundTypes::Lose, "Lose"}, {Enums::GameplaySoundTypes::GameOver, "GameOver"},
                {Enums::GameplaySoundTypes::Healing, "Healing"}, {Enums::GameplaySoundTypes::GameStart, "GameStart"},
                {Enums::GameplaySoundTypes::CollectStars, "CollectStars"},
                {Enums::GameplaySoundTypes::DefeatScreen, "DefeatScreen"},
                {Enums::GameplaySoundTypes::SelectedAbility, "SelectedAbility"},
                {Enums::GameplaySoundTypes::PlayerDead, "PlayerDead"},
                {Enums::GameplaySoundTypes::CharacterUpgrade, "CharacterUpgrade"},
                {Enums::GameplaySoundTypes::BossWarning, "BossWarning"},
                {Enums::GameplaySoundTypes::BossHuntedCongratz, "BossHuntedCongratz"},
                {Enums::GameplaySoundTypes::BossHunted, "BossHunted"},
                {Enums::GameplaySoundTypes::LeftSecond, "LeftSecond"}, {Enums::GameplaySoundTypes::Crown, "Crown"},
                {Enums::GameplaySoundTypes::CameraZoom, "CameraZoom"})

GAME_ENUM_NAMES(Enums::BossSoundTypes, {Enums::BossSoundTypes::Attack, "Attack"}, {Enums::BossSoundTypes::Walk, "Walk"},
                {Enums::BossSoundTypes::Spawn, "Spawn"}, {Enums::BossSoundTypes::Idle, "Idle"})

GAME_ENUM_NAMES(Enums::BackgroundSoundTypes, {Enums::BackgroundSoundTypes::Menu, "Menu"},
                {Enums::BackgroundSoundTypes::GameplayHunt, "GameplayHunt"},
                {Enums::BackgroundSoundTypes::GameplaySurviveIO, "GameplaySurviveIO"})
