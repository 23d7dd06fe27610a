/*
 * Drives the season-end pop-up from one View value, which Apply writes to the widgets and then
 * keeps in _view. Initialize opens the pop-up and notes the game time, from which Update works out
 * the entrance pulse. The two buttons lead to AcceptPressed and Close, and each resets the view
 * before it raises a request, so the service work and the next offer are left to the listeners.
 */
#include "progression/SeasonPassOffers.h"

#include "common/GameDataManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "progression/ProgressionRequests.h"
#include "records/CloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"

SeasonPassOffers* SeasonPassOffers::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("SeasonPassOffers", &parent);
  // The root stays inactive until the parts are filled, because OnEnable skips a button that is
  // missing and would leave it without a handler.
  root->SetActive(false);
  auto* offer = root->AddComponent<SeasonPassOffers>();
  Parts& p = offer->_parts;
  engine::GameObject* panel = engine::GameObject::Create("PanelTransform", &root->GetTransform());
  p.Panel = panel;
  p.Label = engine::GameObject::Create("UsdText", &panel->GetTransform())->AddComponent<engine::Text>();
  p.HeroName = engine::GameObject::Create("HeroNameText", &panel->GetTransform())->AddComponent<engine::Text>();
  p.Accept = engine::GameObject::Create("AcceptButton", &panel->GetTransform())->AddComponent<engine::Button>();
  p.Close = engine::GameObject::Create("CloseButton", &panel->GetTransform())->AddComponent<engine::Button>();
  offer->Apply(View{});
  root->SetActive(true);
  return offer;
}

int SeasonPassOffers::FollowUpOf(int offerType) {
  if (offerType == 9) return 10;
  if (offerType == 7) return 8;
  return -1;
}

float SeasonPassOffers::OpenScale(double t) {
  constexpr double wait = 0.1, up = 0.2, down = 0.075;
  constexpr float peak = 1.05f;
  if (t <= wait) return 1;
  // Linear rise, then a linear fall below: at t = 0.2 half of the rise is done and the scale is
  // 1.025; at t = 0.3375 half of the fall is done and it is 1.025 again.
  if (t < wait + up) return 1 + (peak - 1) * static_cast<float>((t - wait) / up);
  if (t < wait + up + down) return peak - (peak - 1) * static_cast<float>((t - wait - up) / down);
  return 1;
}

void SeasonPassOffers::Update() {
  if (!_view.Shown) return;
  View v = _view;
  v.Scale = OpenScale(engine::Time::GameTime() - _openedAt);
  // Only Scale can differ here, so the widgets are left alone while the pulse holds at 1.
  if (!(v == _view)) Apply(v);
}

void SeasonPassOffers::OnEnable() {
  if (_parts.Accept) _subscriptions += _parts.Accept->OnClick.Subscribe(this, [this] { AcceptPressed(); });
  if (_parts.Close) _subscriptions += _parts.Close->OnClick.Subscribe(this, [this] { Close(); });
}

void SeasonPassOffers::OnDisable() { _subscriptions.Clear(); }

void SeasonPassOffers::Initialize(int offerType, const std::string& label) {
  // Starting from a fresh View drops the hero name of an earlier offer. Without a data manager, a
  // current season or a matching character the name stays empty and the offer still opens.
  View v;
  v.Shown = true;
  v.Active = true;
  v.OfferType = offerType;
  v.Label = label;
  GameDataManager* data = GameDataManager::Instance();
  if (const ::SeasonData* season = data ? data->GetCurrentSeason() : nullptr)
    if (const CharacterData* hero = data->GetCharacterDataWithID(season->SeasonOldCharacterId))
      v.HeroName = hero->CharacterName;
  _openedAt = engine::Time::GameTime();
  Apply(v);
}

void SeasonPassOffers::Close() {
  if (!_view.Shown) return;
  // The type is read before the reset sets it to -1. The reset comes before the events so that a
  // listener which opens the follow-up at once is not overwritten by it.
  const int type = _view.OfferType;
  Apply(View{});
  if (const int next = FollowUpOf(type); next >= 0)
    ProgressionRequests::OnOfferViewRequested.Raise(next);
  else
    ProgressionRequests::OnOfferClosed.Raise(type);
}

void SeasonPassOffers::AcceptPressed() {
  // Read before the reset, so a second press finds Active false and stops. The pop-up closes even
  // when the progress record is missing and no payout is requested. With ActiveSeasonID 5 the
  // request names season 4.
  const bool active = _view.Active;
  Apply(View{});
  if (!active) return;
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->PlayerProgressDataController) {
    engine::Debug::LogError("Season-end offer: the progress record is not loaded; nothing is paid");
    return;
  }
  // The season before the one in force; the service pays each of its tracks once.
  ProgressionRequests::OnSeasonEndAccepted.Raise(hub->PlayerProgressDataController->ProgressData.Data.ActiveSeasonID -
                                                 1);
}

void SeasonPassOffers::Apply(const View& view) {
  if (_parts.Label) _parts.Label->SetText(view.Label);
  if (_parts.HeroName) _parts.HeroName->SetText(view.HeroName);
  if (_parts.Accept) _parts.Accept->SetInteractable(view.Active);
  if (_parts.Panel) {
    _parts.Panel->SetActive(view.Shown);
    _parts.Panel->GetTransform().SetLocalScale({view.Scale, view.Scale, view.Scale});
  }
  _view = view;
}
