#pragma once
// Display _names for the bot heroes of a match, one per line of the _names text.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Singleton.h"

class RandomNameManager : public engine::Component, public engine::Singleton<RandomNameManager> {
 public:
  // A persistent instance reading the _names text of the content folder.
  static RandomNameManager* CreateDefault();
  // The _names text of the content folder ("" when it cannot be read, logged).
  static std::string ReadContentNames();

  // The _names text; read when the component wakes.
  void SetNamesText(std::string text) { _namesTextAsset = std::move(text); }
  // One entry of the list, uniformly at random; "" for an empty list.
  std::string GetRandomName() const;
  const std::vector<std::string>& Names() const { return _names; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ReadNames();

  std::string _namesTextAsset;
  std::vector<std::string> _names;
  int _nameCount = 0;
};
