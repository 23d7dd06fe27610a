/*
 * Creates the objects the wallet needs for the whole run of the app, each one when its instance is
 * absent, and finishes by ensuring the flow. Both pop-ups hang under one root that outlives scene
 * changes.
 */
#include "wallet/WalletStartup.h"

#include "platform/engine/GameObject.h"
#include "wallet/CloudWalletController.h"
#include "wallet/TransferErrorPanel.h"
#include "wallet/USDResetInfoPanel.h"
#include "wallet/WalletFlow.h"

engine::Transform& WalletStartup::PopupRoot() {
  static engine::Ref<engine::GameObject> root;
  // The static reference is tested on each call, so an empty one gets a new root.
  if (!root) {
    root = engine::GameObject::Create("WalletPopups");
    engine::DontDestroyOnLoad(root.Get());
  }
  return root->GetTransform();
}

void WalletStartup::CreateAppObjects() {
  if (!CloudWalletController::Instance()) {
    engine::GameObject* wallet = engine::GameObject::Create("CloudWalletController");
    engine::DontDestroyOnLoad(wallet);
    wallet->AddComponent<CloudWalletController>();
  }
  if (!USDResetInfoPanel::Instance()) USDResetInfoPanel::Create(PopupRoot());
  if (!TransferErrorPanel::Instance()) TransferErrorPanel::Create(PopupRoot());
  // The calls of every wallet panel, the menu's micro-task panel and cash rally too.
  WalletFlow::Ensure();
}
