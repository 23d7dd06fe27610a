#pragma once
// One participant of a match (the local human or a bot): the chosen hero, its upgrade level and the
// display name; it asks the host to spawn its hero.
#include <string>

#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkRef.h"
#include "platform/net/NetworkString.h"
#include "platform/net/Networked.h"
#include "platform/net/PlayerRef.h"

class Player;

class PlayerNetworkObject : public net::NetworkBehaviour {
 public:
  static constexpr const char* TemplateName = "PlayerNetworkObject";
  static void RegisterTemplate();

  Player* GetPlayer() const;
  void SetPlayer(Player* hero);
  int SelectedHero() const { return _selectedHero; }
  void SetSelectedHero(int index) { _selectedHero = index; }
  int HeroLevel() const { return _heroLevel; }
  std::string PlayerName() const { return _playerName.Get().Value(); }
  net::PlayerRef PlayerRef() const { return _playerRef; }

  void RPC_SpawnPlayer(net::PlayerRef playerRef, int selectedIndex, std::string playerName, int level);

  void Spawned() override;

 private:
  net::Networked<net::NetworkRef<Player>> _player{this};
  net::Networked<int> _selectedHero{this};
  net::Networked<int> _heroLevel{this};
  net::Networked<net::NetworkString<32>> _playerName{this};
  net::Networked<net::PlayerRef> _playerRef{this};
};
