#include "shop/ShopContentUI.h"

#include <string>

#include "common/Utilities.h"
#include "platform/engine/DateTime.h"
#include "progression/GromWheel.h"
#include "services/TextLocalizationManager.h"
#include "shop/Requests.h"
#include "shop/SingleShopItem.h"

namespace {
std::string Translated(const std::string& key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts && !key.empty() ? texts->GetKeyTranslation(key) : key;
}
}  // namespace

ShopContentUI* ShopContentUI::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("ShopContent", &parent);
  root->SetActive(false);
  auto* section = root->AddComponent<ShopContentUI>();
  section->_parts = BuildParts(*root);
  section->Apply(View{});
  root->SetActive(true);
  return section;
}

ShopContentUI::Parts ShopContentUI::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* content = engine::GameObject::Create("Content", &root.GetTransform());
  parts.Content = content;
  parts.Title = engine::GameObject::Create("Banner", &content->GetTransform())->AddComponent<engine::Text>();
  parts.Time = engine::GameObject::Create("Time", &content->GetTransform())->AddComponent<engine::Text>();
  parts.Rows = engine::GameObject::Create("Rows", &content->GetTransform());
  parts.Special = engine::GameObject::Create("Special", &content->GetTransform())->AddComponent<engine::Text>();
  return parts;
}

int ShopContentUI::RowCount(int cards, int perRow) {
  if (perRow <= 0 || cards <= 0) return 0;
  return (cards + perRow - 1) / perRow;
}

void ShopContentUI::Initialize(const ShopSectionModel& section, const ShopContentUIData& ui) {
  StopAllCoroutines();
  if (_parts.Rows) Utilities::DeleteTransformchilds(&_parts.Rows->GetTransform(), true);
  _cards.clear();
  View view;
  view.Type = section.Type;
  view.Shown = section.Visible;
  view.Title = ui.ContentTitle;
  view.Special = section.Special;
  _timeMessage = ui.TimeMessage;
  // A section without a UI entry (or with no cards a row) gets no rows and no cards.
  view.Rows = section.Special ? 1 : RowCount(static_cast<int>(section.Cards.size()), ui.LineCreateCount);
  if (!section.Special && view.Rows > 0 && _parts.Rows) {
    for (int r = 0; r < view.Rows; ++r) {
      engine::GameObject* row = engine::GameObject::Create("Row/" + std::to_string(r), &_parts.Rows->GetTransform());
      for (int i = r * ui.LineCreateCount;
           i < static_cast<int>(section.Cards.size()) && i < (r + 1) * ui.LineCreateCount; ++i) {
        SingleShopItem* card = SingleShopItem::Create(row->GetTransform());
        card->Initialize(section.Cards[i], section.Type);
        _cards.push_back(card);
        view.CardKeys.push_back(section.Cards[i].Item.Key);
      }
    }
  }
  _remaining = section.CountdownSeconds.value_or(0);
  Apply(view);
  // Without a time from the service (its read failed) the section shows no countdown.
  if (_remaining > 0 && view.Shown) StartCoroutine(Countdown());
  if (view.Shown && view.Special && view.Special->Kind == "PremiumWheelPurchase") StartCoroutine(PremiumTime());
}

engine::Routine ShopContentUI::Countdown() {
  const std::string prefix = Translated(_timeMessage);
  while (_remaining > 0) {
    View view = _view;
    view.TimeText = ShopFlow::CountdownText(prefix, _remaining);
    Apply(view);
    co_await engine::WaitForSeconds{1.0f};
    --_remaining;
  }
  View view = _view;
  view.TimeText.clear();
  Apply(view);
  // The period ended while the shop is open: the flow builds it again and a new countdown starts.
  ShopRequests::OnShopRefreshRequested.Raise();
}

engine::Routine ShopContentUI::PremiumTime() {
  while (true) {
    View view = _view;
    if (view.Special && !view.Special->Texts.empty())
      view.Special->Texts.front() =
          GromWheel::SpinTimeText(GromWheel::RemainingPremiumTime(engine::DateTime::UtcNow()));
    Apply(view);
    co_await engine::WaitForSeconds{60.0f};
  }
}

void ShopContentUI::Apply(const View& view) {
  if (_parts.Title) _parts.Title->SetText(view.Title);
  if (_parts.Time) _parts.Time->SetText(view.TimeText);
  if (_parts.Special) {
    std::string text;
    if (view.Special)
      for (const std::string& t : view.Special->Texts) text += (text.empty() ? "" : " | ") + t;
    _parts.Special->SetText(text);
    _parts.Special->GetGameObject().SetActive(view.Special.has_value());
  }
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  _view = view;
}
