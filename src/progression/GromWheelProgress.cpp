/*
 * Builds the wheel button and keeps its text current with a coroutine. Each pass of Redraw gathers
 * the game mode, the remote switch and the remaining premium time, lets Compose turn them into a
 * View, and hands that to Apply, which writes it to the child objects. CurrentModeControl starts
 * the coroutine afresh, both on Start and when a caller reports a mode change.
 */
#include "progression/GromWheelProgress.h"

#include "common/GameContext.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "progression/GromWheel.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"

GromWheelProgress::View GromWheelProgress::Compose(Enums::GameMode mode, bool disabled, const std::string& lead,
                                                   engine::TimeSpan remaining) {
  View v;
  if (mode != Enums::GameMode::Hunt || disabled) return v;
  v.PremiumShown = true;
  v.PremiumText = lead + GromWheel::SpinTimeText(remaining);
  return v;
}

GromWheelProgress* GromWheelProgress::Create(engine::Transform* parent) {
  using engine::GameObject;
  GameObject* root = GameObject::Create("GromWheelProgress", parent);
  // The root stays inactive until its parts are set and have been drawn once with an empty View.
  root->SetActive(false);
  auto* button = root->AddComponent<GromWheelProgress>();
  button->_parts.Wheel = GameObject::Create("Wheel", &root->GetTransform());
  button->_parts.Premium = GameObject::Create("PremiumWheel", &root->GetTransform());
  button->_parts.PremiumText =
      GameObject::Create("PremiumText", &button->_parts.Premium->GetTransform())->AddComponent<engine::Text>();
  button->Apply(View{});
  root->SetActive(true);
  return button;
}

void GromWheelProgress::CurrentModeControl() {
  // The old routine is stopped first, or two loops would redraw side by side.
  StopCoroutine(_redraw);
  _redraw = StartCoroutine(Redraw());
}

engine::Routine GromWheelProgress::Redraw() {
  for (;;) {
    RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
    TextLocalizationManager* texts = TextLocalizationManager::Instance();
    const View v = Compose(GameContext::CurrentGameMode(), remote && remote->GameConfigData.GromWheelDisabled,
                           texts ? texts->GetKeyTranslation("GROMWHEEL_PREMIUMPLAY_FOR") : "GROMWHEEL_PREMIUMPLAY_FOR",
                           GromWheel::RemainingPremiumTime(engine::DateTime::UtcNow()));
    Apply(v);
    // A hidden premium part ends the loop, so it stays hidden until CurrentModeControl runs again;
    // a shown one picks up a changed mode or switch at its next pass.
    if (!v.PremiumShown) co_return;
    co_await engine::WaitForSeconds(RedrawSeconds);
  }
}

void GromWheelProgress::Apply(const View& view) {
  if (_parts.Wheel) _parts.Wheel->SetActive(view.WheelShown);
  if (_parts.Premium) _parts.Premium->SetActive(view.PremiumShown);
  if (_parts.PremiumText) _parts.PremiumText->SetText(view.PremiumText);
  _view = view;
}
