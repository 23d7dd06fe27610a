/*
 * Builds the object tree a status panel displays into and returns pointers to its pieces. The
 * displayer, incoming, winner and reward panels sit side by side under the root and are all left
 * inactive, so the receiver of the parts must switch on what it wants to show.
 */
#include "match_ui/UIStatusPanelParts.h"

#include "platform/engine/ParticleSystem.h"

namespace statuspanel {

// The prefix goes only into the displayer, arrow, incoming and countdown names: "Boss" gives
// "BossDisplayerPanel" and "IncomingBossPanel". The winner and reward names are the same for every
// prefix.
UIMapObjectStatusPanel::Parts BuildParts(engine::GameObject& root, const std::string& prefix) {
  auto child = [](engine::GameObject& parent, const std::string& name) {
    return engine::GameObject::Create(name, &parent.GetTransform());
  };
  auto text = [&](engine::GameObject& parent, const std::string& name) {
    return child(parent, name)->AddComponent<engine::Text>();
  };
  UIMapObjectStatusPanel::Parts parts;
  engine::GameObject* displayer = child(root, prefix + "DisplayerPanel");
  parts.DisplayerPanel = displayer->AddComponent<engine::RectTransform>();
  parts.DisplayArrow = &child(*displayer, prefix + "DisplayArrow")->GetTransform();
  engine::GameObject* incoming = child(root, "Incoming" + prefix + "Panel");
  parts.IncomingPanel = incoming;
  parts.CountdownText = text(*incoming, prefix + "CountdownText");
  incoming->SetActive(false);
  engine::GameObject* winner = child(root, "WinnerInfoPanel");
  parts.WinnerInfoPanel = winner;
  parts.WinnerRewardInfoText = text(*winner, "WinnerRewardInfoText");
  // The winner names and rewards are lists in the parts; this builder puts one entry in each.
  parts.WinnerPlayerNameTexts.push_back(text(*winner, "WinnerPlayerNameText"));
  winner->SetActive(false);
  engine::GameObject* reward = child(root, "RewardPanel");
  parts.RewardPanel = reward;
  parts.UsdMultiplyText = text(*reward, "UsdMultiplyText");
  parts.WinnerPlayerRewardTexts.push_back(text(*reward, "WinnerPlayerRewardText"));
  engine::GameObject* vfx = child(*reward, "UsdAnimVfx");
  vfx->AddComponent<engine::ParticleSystem>();
  // Switched off by itself, so activating the reward panel does not start showing the effect too.
  vfx->SetActive(false);
  parts.UsdAnimVfx = vfx;
  reward->SetActive(false);
  displayer->SetActive(false);
  return parts;
}

}  // namespace statuspanel
