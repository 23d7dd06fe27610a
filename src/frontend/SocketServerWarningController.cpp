/*
 * Puts received warning texts into a panel that stays up until QuitPanel hides it. The
 * subscription belongs to the root object, not to the panel, so messages still arrive while the
 * panel is hidden; a newer one replaces the text.
 */
#include "frontend/SocketServerWarningController.h"

#include "services/SocketManager.h"

SocketServerWarningController* SocketServerWarningController::CreateDefault() {
  engine::GameObject* root = engine::GameObject::Create("SocketServerWarningController");
  auto* controller = root->AddComponent<SocketServerWarningController>();
  engine::GameObject* content = engine::GameObject::Create("WarningPanel", &root->GetTransform());
  auto* text = engine::GameObject::Create("WarningMessage", &content->GetTransform())->AddComponent<engine::Text>();
  content->SetActive(false);
  controller->Wire(content, text);
  return controller;
}

void SocketServerWarningController::Wire(engine::GameObject* content, engine::Text* message) {
  _panelContentss = content;
  _warningMessage = message;
}

void SocketServerWarningController::Awake() { ClaimInstance(this, true); }

void SocketServerWarningController::OnEnable() {
  _received = SocketManager::OnServerWarningMessageReceived.Subscribe(
      this, [this](const std::string& message) { DisplayPanel(message); });
}

void SocketServerWarningController::OnDisable() { _received.Reset(); }

void SocketServerWarningController::OnDestroy() { ReleaseInstance(this); }

// The test for '<' comes before the append and the one for '>' after it, so both brackets go with
// the tag. A '<' that is never closed drops the rest of the text.
std::string SocketServerWarningController::PlainText(const std::string& message) {
  std::string out;
  bool inTag = false;
  for (char c : message) {
    if (c == '<') inTag = true;
    // Without the cast, bytes from 0x80 up, as in UTF-8 letters, would be negative where char is
    // signed and be dropped.
    if (!inTag && (static_cast<unsigned char>(c) >= 0x20 || c == '\n')) out += c;
    if (c == '>') inTag = false;
    if (out.size() >= MaxMessageLength) break;
  }
  return out;
}

void SocketServerWarningController::DisplayPanel(const std::string& message) {
  if (_warningMessage) _warningMessage->SetText(PlainText(message));
  if (_panelContentss) _panelContentss->SetActive(true);
}

void SocketServerWarningController::QuitPanel() {
  if (_panelContentss) _panelContentss->SetActive(false);
}
