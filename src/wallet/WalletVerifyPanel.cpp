/*
 * Shows the pay ID input and raises a verification request with its text. The setters copy _view,
 * edit the copy and hand it to Apply, which updates the objects and stores it. Typing flows the
 * other way, from the field's change event straight into _view.PayId. Apply writes PayId back to
 * the field, so without that link an unrelated change such as SetVerifyEnabled would put an old
 * text over the player's input.
 */
#include "wallet/WalletVerifyPanel.h"

#include "wallet/WalletPanelRequests.h"

// Activation comes last because OnEnable connects the button and the field only if they already
// exist.
WalletVerifyPanel* WalletVerifyPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("VerifyPanel", &parent);
  root->SetActive(false);
  auto* panel = root->AddComponent<WalletVerifyPanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

WalletVerifyPanel::Parts WalletVerifyPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* content = engine::GameObject::Create("Content", &root.GetTransform());
  engine::Transform* c = &content->GetTransform();
  parts.Content = content;
  parts.PayIdField = engine::GameObject::Create("PayIdField", c)->AddComponent<engine::InputField>();
  parts.VerifyButton = engine::GameObject::Create("VerifyButton", c)->AddComponent<engine::Button>();
  parts.Label = engine::GameObject::Create("VerifyLabel", c)->AddComponent<engine::Text>();
  parts.Failure = engine::GameObject::Create("VerificationFailure", c)->AddComponent<engine::Text>();
  return parts;
}

void WalletVerifyPanel::OnEnable() {
  if (_parts.VerifyButton)
    _subscriptions += _parts.VerifyButton->OnClick.Subscribe(this, [this] { VerifyCorvaniIDButtonPressed(); });
  // What the player types is part of what the panel shows.
  if (_parts.PayIdField) {
    // Picks up the text the field holds now, since edits made while the panel was not subscribed
    // did not reach the view.
    _view.PayId = _parts.PayIdField->GetText();
    _subscriptions +=
        _parts.PayIdField->OnValueChanged.Subscribe(this, [this](const std::string& typed) { _view.PayId = typed; });
  }
}

void WalletVerifyPanel::OnDisable() { _subscriptions.Clear(); }

void WalletVerifyPanel::SetShown(bool shown) {
  View view = _view;
  view.Shown = shown;
  Apply(view);
}

// The view takes fieldText over as the current pay ID, so a press without further typing sends
// that text.
void WalletVerifyPanel::Prompt(const std::string& fieldText, const std::string& label) {
  View view = _view;
  view.PayId = fieldText;
  view.PayIdEditable = true;
  view.Label = label;
  Apply(view);
}

void WalletVerifyPanel::HideFailure() {
  View view = _view;
  view.FailureShown = false;
  Apply(view);
}

void WalletVerifyPanel::SetVerifyEnabled(bool enabled) {
  View view = _view;
  view.VerifyEnabled = enabled;
  Apply(view);
}

// The button comes back for any status, so the player can send again. A non-empty text is shown
// whatever the status; with an empty one, 200 hides the failure line and 404, for example, leaves
// it as it was.
void WalletVerifyPanel::Answered(int status, const std::string& failureText) {
  View view = _view;
  view.VerifyEnabled = true;
  if (status == 200) view.FailureShown = false;
  if (!failureText.empty()) {
    view.FailureText = failureText;
    view.FailureShown = true;
  }
  Apply(view);
}

// Reads the view instead of the field, which works because the change event and Apply keep the two
// equal.
void WalletVerifyPanel::VerifyCorvaniIDButtonPressed() { WalletPanelRequests::OnVerifyRequested.Raise(_view.PayId); }

void WalletVerifyPanel::Apply(const View& view) {
  // The field raises its change event only when its text changes, and then the View already holds it.
  if (_parts.PayIdField) {
    if (_parts.PayIdField->GetText() != view.PayId) _parts.PayIdField->SetTextWithoutNotify(view.PayId);
    _parts.PayIdField->SetInteractable(view.PayIdEditable);
  }
  if (_parts.VerifyButton) _parts.VerifyButton->SetInteractable(view.VerifyEnabled);
  if (_parts.Label) _parts.Label->SetText(view.Label);
  if (_parts.Failure) {
    _parts.Failure->SetText(view.FailureText);
    _parts.Failure->GetGameObject().SetActive(view.FailureShown);
  }
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  _view = view;
}
