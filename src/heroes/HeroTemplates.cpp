/*
 * Turns hero templates into factories that build a complete hero object on demand. RegisterAll
 * walks the content pack and passes each usable hero record to Register, which stores a factory
 * under the template's name and lists that name in the network prefab table. When the factory
 * runs, it assembles the body, child objects and components, then asks the shared builder map for
 * the attack parts the template names. Builders are looked up at that moment, so they must be
 * registered before the first hero is created, not before the templates are.
 */
#include "heroes/HeroTemplates.h"

#include <map>
#include <set>

#include "common/GameDataManager.h"
#include "heroes/Player.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerAttackController.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerMovementController.h"
#include "heroes/PlayerSorroundingController.h"
#include "heroes/PlayerSoundController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/PlayerTextController.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {
// The map is a function-local static, built on first use, so a builder can be registered during
// static initialisation of another source file without depending on its order.
std::map<std::string, HeroTemplates::AttackBuilder>& AttackBuilders() {
  static std::map<std::string, HeroTemplates::AttackBuilder> builders;
  return builders;
}

// An empty name means the template asks for no such component. An unknown name leaves the hero
// without that part but still lets it be built.
void AddAttackComponent(engine::GameObject& root, const TemplateData& t, const char* field) {
  const std::string name = t.GetString(field);
  if (name.empty()) return;
  auto it = AttackBuilders().find(name);
  if (it != AttackBuilders().end()) {
    it->second(root, t);
    return;
  }
  // The set remembers template and component pairs, so a hero created many times logs its missing
  // builder once rather than on each creation.
  static std::set<std::string> reported;
  if (reported.insert(t.Name + "/" + name).second)
    engine::Debug::LogWarning("Hero template {0}: {1} {2} is not built yet", t.Name, field, name);
}
}  // namespace

// Registering a name a second time replaces the earlier builder.
void HeroTemplates::RegisterAttackComponent(const std::string& name, AttackBuilder build) {
  AttackBuilders()[name] = std::move(build);
}

bool HeroTemplates::HasAttackComponent(const std::string& name) { return AttackBuilders().count(name) > 0; }

// The record made here carries just a name, so the factory's numeric and boolean lookups fall back
// to the defaults given there, such as no older mover.
void HeroTemplates::Register(const std::string& name, Enums::CharacterType characterType) {
  TemplateData values;
  values.Name = name;
  Register(values, characterType);
}

void HeroTemplates::Register(const TemplateData& data, Enums::CharacterType characterType) {
  // The factory captures its own copy because it runs long after the caller's record may be gone.
  const TemplateData t = data;
  engine::Templates::Register(t.Name, [t, characterType](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(t.Name, parent);
    root->AddComponent<net::NetworkObject>();
    root->AddComponent<physics::Rigidbody>();
    root->AddComponent<physics::BoxCollider>();
    root->AddComponent<engine::AudioSource>();
    root->AddComponent<engine::AudioListener>()->SetEnabled(false);
    // Player::Awake finds this child by its name, so the two strings must match. It starts
    // inactive and Player::Spawned switches it on for the owner alone.
    engine::GameObject* area = engine::GameObject::Create("AttackArea", &root->GetTransform());
    area->SetActive(false);
    engine::GameObject* model = engine::GameObject::Create("Model", &root->GetTransform());
    model->AddComponent<engine::Animator>();
    engine::GameObject* textAnchor = engine::GameObject::Create("TextParent", &root->GetTransform());
    textAnchor->GetTransform().SetLocalPosition({0, 1.5f, 0});
    // The components other components look up when the hero is created come first.
    root->AddComponent<SkillStatController>();
    root->AddComponent<PlayerXPController>()->SetLevelUpEffectTemplate(t.GetString("levelUpEffect"));
    root->AddComponent<PlayerTextController>();
    root->AddComponent<PlayerSoundController>();
    auto* anim = root->AddComponent<PlayerAnimationController>();
    anim->attackAnimCount = t.GetInt("attackAnimCount", 0);
    anim->RandomAttack = t.GetBool("RandomAttack", false);
    root->AddComponent<PlayerLifeController>();
    root->AddComponent<PlayerSorroundingController>();
    root->AddComponent<PlayerStateMachine>();
    if (t.GetBool("PlayerMovementController", false)) {
      root->AddComponent<PlayerMovementController>();
      root->AddComponent<PlayerAttackController>();
    }
    AddAttackComponent(*root, t, "AttackController");
    AddAttackComponent(*root, t, "AttackEndedHook");
    // Player comes last because its Awake looks up the attack controller, the other components and
    // the AttackArea child, and keeps what it finds then.
    root->AddComponent<Player>(characterType);
    return root;
  });
  net::NetworkPrefabTable::Register(t.Name);
}

int HeroTemplates::RegisterAll() {
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return 0;
  int count = 0;
  for (const TemplateData& t : data->Content().Templates) {
    if (t.Kind != "Hero") continue;
    std::optional<Enums::CharacterType> type =
        engine::EnumFromString<Enums::CharacterType>(t.GetString("CharacterType"));
    // A record with an unknown type is logged and skipped without being counted, and the remaining
    // heroes still register.
    if (!type) {
      engine::Debug::LogError("Hero template {0}: unknown CharacterType '{1}'", t.Name, t.GetString("CharacterType"));
      continue;
    }
    Register(t, *type);
    ++count;
  }
  return count;
}
