#pragma once
// The full-screen presentation of a granted bundle. A single bundle is one big card ("TAP3"); any
// other bundle is a chest that forms, opens on a tap ("TAP1"), throws its tiles out into a fan and
// shows them all ("TAP2"). Hero tokens show the hero's token bar, or the hero itself when the bundle
// unlocked it. It shows what the service credited and never rolls; RewardManager owns it and it
// raises RewardManager::OnCloseRewardPanel once per showing when it closes.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "common/SingleRewardContent.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"
#include "progression/RewardPanelLayout.h"

class RewardPanel : public engine::Component {
 public:
  // The chest's "03_open" animation; the tiles start after a tenth of it.
  static constexpr float ChestOpenSeconds = 1.0f;
  static constexpr float TileDelay = 0.075f;
  static constexpr float TileFlight = 0.8f;
  // The token animation's steps before the bar grows, and its growth.
  static constexpr float TokenIntroSeconds = 1.35f;
  static constexpr float TokenGrowSeconds = 1.0f;

  struct Parts {
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::GameObject> Chest;
    engine::Ref<engine::Button> ChestOpen;
    engine::Ref<engine::Button> Next;
    engine::Ref<engine::Text> NextText;
    engine::Ref<engine::Button> Skip;
    engine::Ref<engine::GameObject> SkipPart;
    engine::Ref<engine::Text> Remaining;
    engine::Ref<engine::GameObject> Card;
    engine::Ref<engine::Text> CardName;
    engine::Ref<engine::Text> CardValue;
    engine::Ref<engine::GameObject> DollarBackground;
    engine::Ref<engine::GameObject> Token;
    engine::Ref<engine::Text> TokenName;
    engine::Ref<engine::Text> TokenText;
    engine::Ref<engine::GameObject> NewHero;
    engine::Ref<engine::Text> NewHeroName;
    engine::Ref<engine::Transform> Tiles;
  };

  // One reward tile (`RewardUIObject`): its type, shown amount and hero, its texts and its anchor.
  struct Tile {
    Enums::RewardType Type = Enums::RewardType::None;
    int RewardID = 0;
    std::string Name;
    std::string Value;
    bool Hero = false;
    bool NewHero = false;
    bool Shown = false;
    RewardPanelLayout::Anchor Anchor;
    bool operator==(const Tile&) const = default;
  };

  struct View {
    bool Shown = false;
    bool ChestShown = false;
    int ChestIndex = -1;  // the chest skin: 0 regular box to 4 mega box
    bool ChestOpenShown = false;
    std::string NextText;
    bool NextEnabled = false;
    bool SkipShown = false;
    bool SkipEnabled = false;
    std::string Remaining;
    int Opened = 0;
    std::vector<Tile> Tiles;
    bool CardShown = false;
    std::string CardName;
    std::string CardValue;
    bool DollarBackground = false;
    bool TokenShown = false;
    std::string TokenName;
    std::string TokenText;
    float TokenFill = 0;  // 0 to 1 of the bar
    bool NewHeroShown = false;
    std::string NewHeroName;
    bool operator==(const View&) const = default;
  };

  // What the panel needs to know of a hero token's hero: the tokens it holds now and needs next.
  struct HeroTokens {
    int HeroId = 0;
    int Tokens = 0;
    int Needed = 0;
  };

  static RewardPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // The skin of a content type; a single bundle keeps the previous one (-1 here).
  static int ChestIndexFor(Enums::RewardContentType type, int previous);
  // A tile of `reward` showing `amount` (hero tokens without decimals).
  static Tile TileFor(const SingleReward& reward, float amount, const std::vector<int>& newHeroes);

  // Opens the panel on a bundle the service credited, `amounts` one per entry.
  void Show(const SingleRewardContent& bundle, const std::vector<float>& amounts, const std::vector<int>& newHeroes,
            const std::vector<HeroTokens>& heroes);
  // The chest-open button: the chest opens and its tiles fly out.
  void ChestOpenAnimated();
  // The next button: the next tile, or the close.
  void ClaimReward();
  // The skip button: opens every remaining tile.
  void SkipAll();
  // Hides at once (a refused grant, a new scene); raises the close event when it was shown.
  void Close();

  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine NextLater(float seconds);
  engine::Routine ChestOpening();
  engine::Routine Advance();
  engine::Routine Skipping();
  engine::Routine TokenAnimation(RewardPanelLayout::TokenBar bar);
  void Reveal(View& view) const;
  void CardFor(View& view, int tile);
  void ClosePanel();
  void Apply(const View& view);

  Parts _parts;
  View _view;
  std::vector<HeroTokens> _heroes;
  std::vector<engine::Ref<engine::GameObject>> _tileObjects;
  engine::RoutineHandle _flow;
  engine::RoutineHandle _token;
  engine::Subscriptions _subscriptions;
};
