/*
 * Builds a transaction row in code and fills it in. Create makes the row object and its child
 * texts and wires them in, so the caller can run Initialize straight away. Initialize writes the
 * amount and date, then chooses a key and a colour from the status number.
 */
#include "wallet/UISingleTransectionHistory.h"

#include "services/TextLocalizationManager.h"

UISingleTransectionHistory* UISingleTransectionHistory::Create(engine::Transform* parent) {
  engine::GameObject* row = engine::GameObject::Create("TransactionRow", parent);
  auto* amount = engine::GameObject::Create("Amount", &row->GetTransform())->AddComponent<engine::Text>();
  auto* date = engine::GameObject::Create("Date", &row->GetTransform())->AddComponent<engine::Text>();
  auto* status = engine::GameObject::Create("Status", &row->GetTransform())->AddComponent<engine::Text>();
  auto* history = row->AddComponent<UISingleTransectionHistory>();
  history->Wire(amount, date, status);
  return history;
}

void UISingleTransectionHistory::Wire(engine::Text* amount, engine::Text* date, engine::Text* status) {
  _amount = amount;
  _date = date;
  _status = status;
}

void UISingleTransectionHistory::Initialize(const std::string& withdrawAmount, const std::string& withdrawDate,
                                            int withdrawStatus) {
  if (_amount) _amount->SetText(withdrawAmount);
  if (_date) _date->SetText(withdrawDate);
  const char* key = nullptr;
  engine::Color colour;
  switch (withdrawStatus) {
    case 0:
      key = "SUC1", colour = engine::Color(0, 1, 0, 1);
      break;
    case 1:
      key = "FAI1", colour = engine::Color(1, 0, 0, 1);
      break;
    case 2:
      key = "PEN1", colour = engine::Color(1, 0.92156863f, 0.015686275f, 1);
      break;
    default:
      // An unlisted status such as 7 leaves here with the amount and date already written, before
      // the status text is touched.
      return;
  }
  if (!_status) return;
  _status->SetColor(colour);
  // Without a localization manager the key itself becomes the text, for example SUC1.
  if (TextLocalizationManager* texts = TextLocalizationManager::Instance())
    texts->SetKeyTranslation(&_status->GetGameObject().GetTransform(), key);
  else
    _status->SetText(key);
}
