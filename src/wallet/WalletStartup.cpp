#include "wallet/WalletStartup.h"

#include "platform/engine/GameObject.h"
#include "wallet/CloudWalletController.h"
#include "wallet/TransferErrorPanel.h"
#include "wallet/USDResetInfoPanel.h"

void WalletStartup::CreateAppObjects() {
  if (!CloudWalletController::Instance()) {
    engine::GameObject* wallet = engine::GameObject::Create("CloudWalletController");
    engine::DontDestroyOnLoad(wallet);
    wallet->AddComponent<CloudWalletController>();
  }
  if (!USDResetInfoPanel::Instance()) USDResetInfoPanel::CreateDefault();
  if (!TransferErrorPanel::Instance()) TransferErrorPanel::CreateDefault();
}
