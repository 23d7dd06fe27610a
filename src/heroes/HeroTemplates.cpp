#include "heroes/HeroTemplates.h"

#include "common/GameDataManager.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

void HeroTemplates::Register(const std::string& name, Enums::CharacterType characterType) {
  engine::Templates::Register(name, [name, characterType](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->AddComponent<net::NetworkObject>();
    root->AddComponent<physics::Rigidbody>();
    root->AddComponent<physics::BoxCollider>();
    engine::GameObject* area = engine::GameObject::Create("AttackArea", &root->GetTransform());
    area->SetActive(false);
    root->AddComponent<Player>(characterType);
    root->AddComponent<PlayerLifeController>();
    return root;
  });
  net::NetworkPrefabTable::Register(name);
}

int HeroTemplates::RegisterAll() {
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return 0;
  int count = 0;
  for (const TemplateData& t : data->Content().Templates) {
    if (t.Kind != "Hero") continue;
    std::optional<Enums::CharacterType> type =
        engine::EnumFromString<Enums::CharacterType>(t.GetString("CharacterType"));
    if (!type) {
      engine::Debug::LogError("Hero template {0}: unknown CharacterType '{1}'", t.Name, t.GetString("CharacterType"));
      continue;
    }
    Register(t.Name, *type);
    ++count;
  }
  return count;
}
