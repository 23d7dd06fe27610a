/*
 * Plays a granted bundle as a series of complete View snapshots: each step copies _view, changes
 * the copy and hands it to Apply, which writes it to the scene objects and stores it. Show picks
 * the path. A lone card enables the next button shortly after, and the tap runs Advance, which
 * closes the panel. A chest waits for its open button, ChestOpening reveals the whole fan, and the
 * next tap closes directly. _flow holds the running step of that sequence and _token the hero
 * token bar's animation, so the two can overlap.
 */
#include "progression/RewardPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/GameDataManager.h"
#include "common/TutorialEvents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Time.h"
#include "progression/RewardManager.h"
#include "progression/RewardPathManager.h"
#include "services/TextLocalizationManager.h"
#include "sound/SoundManager.h"

namespace {
std::string Translate(const std::string& key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}

void Sound(Enums::MainMenuSoundTypes type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->UISoundPlay(type);
}

std::string HeroName(int id) {
  GameDataManager* data = GameDataManager::Instance();
  const CharacterData* hero = data ? data->GetCharacterDataWithID(id) : nullptr;
  return hero ? hero->CharacterName : std::string();
}

engine::GameObject* Child(const char* name, engine::GameObject& parent) {
  return engine::GameObject::Create(name, &parent.GetTransform());
}
}  // namespace

RewardPanel* RewardPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("RewardPanel", &parent);
  // The root is switched off while the component is added and its parts are built, so OnEnable
  // first runs with _parts filled. On an active root it would find no buttons and subscribe to
  // nothing, and taps would be lost.
  root->SetActive(false);
  auto* panel = root->AddComponent<RewardPanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

RewardPanel::Parts RewardPanel::BuildParts(engine::GameObject& root) {
  Parts p;
  engine::GameObject* panel = Child("Panel", root);
  // The part that Apply shows and hides is this child, not the component's own object, so the
  // component keeps its subscriptions and routines while the panel is hidden.
  p.Root = panel;
  p.Chest = Child("Chest", *panel);
  p.ChestOpen = Child("ChestOpenButton", *p.Chest)->AddComponent<engine::Button>();
  engine::GameObject* next = Child("NextButton", *panel);
  p.Next = next->AddComponent<engine::Button>();
  p.NextText = Child("NextText", *next)->AddComponent<engine::Text>();
  p.SkipPart = Child("SkipRemaining", *panel);
  p.Skip = Child("SkipButton", *p.SkipPart)->AddComponent<engine::Button>();
  p.Remaining = Child("RemainingText", *p.SkipPart)->AddComponent<engine::Text>();
  p.Card = Child("GainReward", *panel);
  p.CardName = Child("Name", *p.Card)->AddComponent<engine::Text>();
  p.CardValue = Child("Value", *p.Card)->AddComponent<engine::Text>();
  p.DollarBackground = Child("DollarBg", *panel);
  p.Token = Child("GainCharacterToken", *panel);
  p.TokenName = Child("CharacterTokenName", *p.Token)->AddComponent<engine::Text>();
  p.TokenText = Child("GainTokenSliderValue", *p.Token)->AddComponent<engine::Text>();
  p.NewHero = Child("NewCharacterUnlocked", *panel);
  p.NewHeroName = Child("NewCharacterName", *p.NewHero)->AddComponent<engine::Text>();
  p.Tiles = &Child("Rewards", *panel)->GetTransform();
  return p;
}

int RewardPanel::ChestIndexFor(Enums::RewardContentType type, int previous) {
  switch (type) {
    case Enums::RewardContentType::RegularBox:
      return 0;
    case Enums::RewardContentType::GameEndBox:
      return 1;
    case Enums::RewardContentType::Box:
      return 2;
    case Enums::RewardContentType::BigBox:
      return 3;
    case Enums::RewardContentType::MegaBox:
      return 4;
    case Enums::RewardContentType::Single:
      return previous;
  }
  return previous;
}

RewardPanel::Tile RewardPanel::TileFor(const SingleReward& reward, float amount, const std::vector<int>& newHeroes) {
  Tile tile;
  tile.Type = reward.RewardType;
  tile.RewardID = reward.RewardID;
  tile.Shown = false;
  if (reward.RewardType == Enums::RewardType::CharacterToken) {
    tile.Hero = true;
    tile.NewHero = std::find(newHeroes.begin(), newHeroes.end(), reward.RewardID) != newHeroes.end();
    tile.Name = HeroName(reward.RewardID);
    // Token counts are rounded to a whole number, 19.6 to "20", because CardFor parses this text
    // back into the granted count.
    tile.Value = std::to_string(engine::SaturatingToInt(std::round(amount)));
    return tile;
  }
  RewardPathManager* paths = RewardPathManager::Instance();
  const ClaimableRewardData* data = paths ? paths->GetRewardData(reward.RewardType) : nullptr;
  if (!data)
    engine::Debug::LogWarning("Reward panel: type {0} has no display data", static_cast<int>(reward.RewardType));
  tile.Name = data ? Translate(data->Name) : std::string();
  tile.Value =
      reward.RewardType == Enums::RewardType::USD ? engine::FormatNumber(amount, 4) : engine::ShortestText(amount);
  return tile;
}

void RewardPanel::OnEnable() {
  if (_parts.Next) _subscriptions += _parts.Next->OnClick.Subscribe(this, [this] { ClaimReward(); });
  if (_parts.Skip) _subscriptions += _parts.Skip->OnClick.Subscribe(this, [this] { SkipAll(); });
  if (_parts.ChestOpen) _subscriptions += _parts.ChestOpen->OnClick.Subscribe(this, [this] { ChestOpenAnimated(); });
}

void RewardPanel::OnDisable() { _subscriptions.Clear(); }

void RewardPanel::Show(const SingleRewardContent& bundle, const std::vector<float>& amounts,
                       const std::vector<int>& newHeroes, const std::vector<HeroTokens>& heroes) {
  // A panel still open on an earlier bundle may have a step or a bar animation waiting; left
  // running, it would write into the new view, for example enabling the next button before the
  // chest is opened.
  StopCoroutine(_flow);
  StopCoroutine(_token);
  _heroes = heroes;
  // Read before the new view replaces _view: the skin is the one value carried from one showing to
  // the next.
  const int previousChest = _view.ChestIndex;
  View view;
  view.Shown = true;
  Sound(Enums::MainMenuSoundTypes::RewardPanel);
  // An entry without an amount falls back to its maximum. The index must lie within bundle.Reward,
  // so the empty bundle is checked before the call below.
  auto amount = [&](size_t i) { return i < amounts.size() ? amounts[i] : bundle.Reward[i].MaxAmount; };
  if (bundle.Reward.empty()) {
    // Nothing to show: the card says nothing and the first tap closes.
    engine::Debug::LogWarning("Reward panel opened on an empty bundle");
  }
  // A Single bundle with several entries still shows just the first; a box with one entry, or
  // none, takes this path too and shows no chest.
  if (bundle.RewardContentType == Enums::RewardContentType::Single || bundle.Reward.size() <= 1) {
    // One big card: only the first entry.
    view.NextText = Translate("TAP3");
    view.ChestIndex = previousChest;
    if (!bundle.Reward.empty()) view.Tiles.push_back(TileFor(bundle.Reward[0], amount(0), newHeroes));
    Apply(view);
    CardFor(view, 0);
    Apply(view);
    _flow = StartCoroutine(NextLater(0.1f));
    return;
  }
  view.ChestShown = true;
  view.ChestOpenShown = true;
  view.NextText = Translate("TAP1");
  view.ChestIndex = ChestIndexFor(bundle.RewardContentType, previousChest);
  const std::vector<RewardPanelLayout::Anchor> anchors =
      RewardPanelLayout::FanAnchors(static_cast<int>(bundle.Reward.size()));
  for (size_t i = 0; i < bundle.Reward.size(); ++i) {
    Tile tile = TileFor(bundle.Reward[i], amount(i), newHeroes);
    tile.Anchor = anchors[i];
    view.Tiles.push_back(tile);
  }
  view.Remaining = std::to_string(view.Tiles.size());
  Apply(view);
}

engine::Routine RewardPanel::NextLater(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // _view is read after the wait, not before, because another routine may have applied changes
  // meanwhile; applying an older copy would undo them.
  View view = _view;
  view.NextEnabled = true;
  Apply(view);
}

void RewardPanel::ChestOpenAnimated() {
  if (!_view.Shown || !_view.ChestOpenShown) return;
  View view = _view;
  view.ChestOpenShown = false;
  Apply(view);
  StopCoroutine(_flow);
  _flow = StartCoroutine(ChestOpening());
}

engine::Routine RewardPanel::ChestOpening() {
  co_await engine::WaitForSeconds(ChestOpenSeconds * 0.1f);
  View view = _view;
  view.NextEnabled = false;
  Apply(view);
  // The reveal comes 0.1 s in, while the tiles fly out one every 0.075 s; each lands 0.8 s later.
  constexpr float revealAfter = 0.1f;
  co_await engine::WaitForSeconds(revealAfter);
  view = _view;
  Reveal(view);
  // All tiles count as opened, so the next call of ClaimReward closes the panel instead of
  // stepping through them.
  view.Opened = static_cast<int>(view.Tiles.size());
  view.SkipShown = true;
  view.SkipEnabled = true;
  Apply(view);
  // For 4 tiles the last one lands at 0.075 * 4 + 0.8 = 1.1 s; 0.1 s of that has passed, so the
  // next button is enabled after 1.0 s more.
  const float lastLands = TileDelay * static_cast<float>(_view.Tiles.size()) + TileFlight;
  co_await engine::WaitForSeconds(std::max(0.0f, lastLands - revealAfter));
  view = _view;
  view.NextEnabled = true;
  Apply(view);
}

void RewardPanel::Reveal(View& view) const {
  view.CardShown = false;
  view.TokenShown = false;
  view.NewHeroShown = false;
  view.DollarBackground = false;
  view.NextText = Translate("TAP2");
  view.SkipShown = false;
  for (Tile& tile : view.Tiles) tile.Shown = true;
  Sound(Enums::MainMenuSoundTypes::GotReward);
}

// Fills the view for one tile with at most one of three parts: the plain card, the new hero, or
// the token bar with its animation. Nothing appears until the caller applies the view.
void RewardPanel::CardFor(View& view, int index) {
  // The old bar animation must stop first, or its next frame would write its fill over the new
  // tile's.
  StopCoroutine(_token);
  view.CardShown = false;
  view.TokenShown = false;
  view.NewHeroShown = false;
  view.DollarBackground = false;
  if (index < 0 || static_cast<size_t>(index) >= view.Tiles.size()) return;
  const Tile& tile = view.Tiles[static_cast<size_t>(index)];
  view.CardName = tile.Name;
  view.CardValue = tile.Value;
  view.CardShown = true;
  view.DollarBackground = tile.Type == Enums::RewardType::USD;
  Sound(Enums::MainMenuSoundTypes::ClaimChest);
  if (!tile.Hero) return;
  view.CardShown = false;
  if (tile.NewHero) {
    view.NewHeroShown = true;
    view.NewHeroName = tile.Name;
    return;
  }
  const auto held =
      std::find_if(_heroes.begin(), _heroes.end(), [&](const HeroTokens& h) { return h.HeroId == tile.RewardID; });
  if (held == _heroes.end()) {
    engine::Debug::LogWarning("Reward panel: no token count for hero {0}", tile.RewardID);
    return;
  }
  int granted = 0;
  engine::TryParseInt(tile.Value, granted);
  // The held count already includes the grant: 30 held, 20 granted and 50 needed run the bar from
  // "10/50" at 0.2 to "30/50" at 0.6.
  const RewardPanelLayout::TokenBar bar = RewardPanelLayout::TokensOf(held->Tokens, granted, held->Needed);
  view.TokenShown = true;
  view.TokenName = tile.Name;
  view.TokenText = bar.StartText;
  view.TokenFill = bar.StartFill;
  _token = StartCoroutine(TokenAnimation(bar));
}

engine::Routine RewardPanel::TokenAnimation(RewardPanelLayout::TokenBar bar) {
  co_await engine::WaitForSeconds(TokenIntroSeconds);
  View view = _view;
  view.TokenText = bar.EndText;
  Apply(view);
  const double start = engine::Time::GameTime();
  for (;;) {
    // Progress comes from elapsed game time, not from counted frames, and the clamp makes the last
    // pass apply exactly t = 1 before the loop ends. A fill going from 0.2 to 0.6 stands at 0.4
    // after half a second.
    const float t = std::clamp(static_cast<float>(engine::Time::GameTime() - start) / TokenGrowSeconds, 0.0f, 1.0f);
    view = _view;
    view.TokenFill = bar.StartFill + (bar.EndFill - bar.StartFill) * t;
    Apply(view);
    if (t >= 1.0f) break;
    co_await engine::NextFrame{};
  }
}

void RewardPanel::ClaimReward() {
  if (!_view.Shown || !_view.NextEnabled) return;
  View view = _view;
  // Disabled at once, so a second tap during the 0.1 s wait in Advance cannot start it again.
  view.NextEnabled = false;
  Apply(view);
  // True for a revealed chest and for an empty bundle (0 of 0). A lone card stands at 0 of 1 and
  // goes through Advance.
  if (_view.Opened >= static_cast<int>(_view.Tiles.size())) {
    ClosePanel();
    return;
  }
  StopCoroutine(_flow);
  _flow = StartCoroutine(Advance());
}

engine::Routine RewardPanel::Advance() {
  co_await engine::WaitForSeconds(0.1f);
  View view = _view;
  const int tiles = static_cast<int>(view.Tiles.size());
  view.Remaining = std::to_string(tiles - view.Opened - 1);
  ++view.Opened;
  Apply(view);
  TutorialEvents::OnRewardClaimed.Raise();
  if (view.Opened < tiles) {
    view = _view;
    CardFor(view, view.Opened);
    Apply(view);
    co_await engine::WaitForSeconds(0.15f);
    view = _view;
    view.NextEnabled = true;
    Apply(view);
    co_return;
  }
  if (tiles <= 1) {
    ClosePanel();
    co_return;
  }
  view = _view;
  Reveal(view);
  view.NextEnabled = true;
  Apply(view);
}

void RewardPanel::SkipAll() {
  if (!_view.Shown || !_view.SkipEnabled) return;
  View view = _view;
  view.SkipEnabled = false;
  Apply(view);
  // This also ends ChestOpening's wait for the last tile, so Skipping has to enable the next
  // button itself; without that, no tap could close the panel.
  StopCoroutine(_flow);
  _flow = StartCoroutine(Skipping());
}

engine::Routine RewardPanel::Skipping() {
  // ChestOpening has already counted every tile as opened, so after a reveal this is 0 and the
  // next button returns after 0.15 s rather than when the last tile lands.
  const int remaining = static_cast<int>(_view.Tiles.size()) - _view.Opened;
  for (int i = 0; i < remaining && _view.Shown; ++i) {
    View view = _view;
    const int tiles = static_cast<int>(view.Tiles.size());
    view.Remaining = std::to_string(tiles - view.Opened - 1);
    ++view.Opened;
    if (view.Opened < tiles) CardFor(view, view.Opened);
    view.NextEnabled = false;
    Apply(view);
    TutorialEvents::OnRewardClaimed.Raise();
    co_await engine::WaitForSeconds(0.125f);
  }
  co_await engine::WaitForSeconds(0.15f);
  if (!_view.Shown) co_return;
  View view = _view;
  view.NextEnabled = true;
  Apply(view);
}

void RewardPanel::Close() {
  // The check keeps the close event from being raised for a panel that is not showing.
  if (!_view.Shown) return;
  ClosePanel();
}

void RewardPanel::ClosePanel() {
  StopCoroutine(_flow);
  StopCoroutine(_token);
  View view;
  view.ChestIndex = _view.ChestIndex;
  Apply(view);
  // Raised after the cleared view is applied, and the callers return right after it, so a handler
  // can call Show for another bundle without having that view wiped.
  RewardManager::OnCloseRewardPanel.Raise();
}

void RewardPanel::Apply(const View& view) {
  if (_parts.Tiles) {
    // Tile objects are kept and reused, so the pool only grows. After a bundle of 6 and then one
    // of 2, the loop below switches the last 4 off.
    while (_tileObjects.size() < view.Tiles.size()) {
      engine::GameObject* tile = engine::GameObject::Create("RewardUIObject", _parts.Tiles.Get());
      tile->AddComponent<engine::Text>();
      _tileObjects.emplace_back(tile);
    }
    for (size_t i = 0; i < _tileObjects.size(); ++i) {
      engine::GameObject* tile = _tileObjects[i].Get();
      if (!tile) continue;
      const bool shown = i < view.Tiles.size() && view.Tiles[i].Shown;
      if (i < view.Tiles.size()) {
        if (auto* text = tile->GetComponent<engine::Text>()) text->SetText(view.Tiles[i].Value);
        tile->GetTransform().SetLocalPosition(engine::Vector3(view.Tiles[i].Anchor.X, view.Tiles[i].Anchor.Y, 0));
      }
      tile->SetActive(shown);
    }
  }
  if (_parts.Chest) _parts.Chest->SetActive(view.ChestShown);
  if (_parts.ChestOpen) {
    _parts.ChestOpen->GetGameObject().SetActive(view.ChestOpenShown);
    _parts.ChestOpen->SetInteractable(view.ChestOpenShown);
  }
  if (_parts.NextText) _parts.NextText->SetText(view.NextText);
  if (_parts.Next) _parts.Next->SetInteractable(view.NextEnabled);
  if (_parts.SkipPart) _parts.SkipPart->SetActive(view.SkipShown);
  if (_parts.Skip) _parts.Skip->SetInteractable(view.SkipEnabled);
  if (_parts.Remaining) _parts.Remaining->SetText(view.Remaining);
  if (_parts.CardName) _parts.CardName->SetText(view.CardName);
  if (_parts.CardValue) _parts.CardValue->SetText(view.CardValue);
  if (_parts.Card) _parts.Card->SetActive(view.CardShown);
  if (_parts.DollarBackground) _parts.DollarBackground->SetActive(view.DollarBackground);
  if (_parts.TokenName) _parts.TokenName->SetText(view.TokenName);
  if (_parts.TokenText) _parts.TokenText->SetText(view.TokenText);
  if (_parts.Token) _parts.Token->SetActive(view.TokenShown);
  if (_parts.NewHeroName) _parts.NewHeroName->SetText(view.NewHeroName);
  if (_parts.NewHero) _parts.NewHero->SetActive(view.NewHeroShown);
  if (_parts.Root) _parts.Root->SetActive(view.Shown);
  _view = view;
}
