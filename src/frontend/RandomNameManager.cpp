/*
 * Reads a text of names, splits it into a list and hands out random entries from it.
 */
#include "frontend/RandomNameManager.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

RandomNameManager* RandomNameManager::CreateDefault() {
  engine::GameObject* go = engine::GameObject::Create("RandomNameManager");
  engine::DontDestroyOnLoad(go);
  auto* manager = go->AddComponent<RandomNameManager>();
  manager->SetNamesText(ReadContentNames());
  // SetNamesText only stores the text, so the list has to be rebuilt after it; a read made on
  // waking would have missed this text.
  manager->ReadNames();
  return manager;
}

std::string RandomNameManager::ReadContentNames() {
  const auto path = engine::Application::ContentPath() / "names.txt";
  // Binary mode leaves any '\r' in the text; ReadNames strips it before each '\n'.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Debug::LogError("Random names could not be read from {0}", path.string());
    return "";
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void RandomNameManager::Awake() {
  if (!ClaimInstance(this)) return;
  ReadNames();
}

void RandomNameManager::OnDestroy() { ReleaseInstance(this); }

void RandomNameManager::ReadNames() {
  // Split at every line separator, empty pieces included.
  _names.clear();
  std::string piece;
  for (char c : _namesTextAsset) {
    if (c == '\n') {
      if (!piece.empty() && piece.back() == '\r') piece.pop_back();
      _names.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The piece after the last '\n' counts too: "A\r\nB\n" gives "A", "B" and "". Even an empty text
  // yields one empty entry.
  _names.push_back(piece);
  _nameCount = static_cast<int>(_names.size());
}

std::string RandomNameManager::GetRandomName() const {
  // The count is therefore zero only until the first ReadNames.
  if (_nameCount == 0) return "";
  return _names[engine::Random::Range(0, _nameCount)];
}
