#pragma once
// The small panel of the trophy board ("test_leaderboard"). At its start, signed in and with a board
// page held, it posts the player's trophies (the score the cloud service signs), then fetches page 1;
// it fetches again at each login and when its post is answered. Every trophy page rebuilds its list;
// a failed one empties it. Rows are named "TrophyRow/<p>", the own row shows the local name.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"

namespace OrbelFab {
struct GetLeaderboardResponse;
}

class TrophyLeaderboardPanelController : public engine::Component,
                                         public engine::Singleton<TrophyLeaderboardPanelController> {
 public:
  static constexpr const char* TrophyBoard = "test_leaderboard";

  struct RowView {
    std::string ObjectName;
    std::string Name;
    std::string Rank;
    std::string Score;
    bool IsOwner = false;
    bool operator==(const RowView&) const = default;
  };
  struct View {
    std::vector<RowView> Rows;
    bool Posting = false;  // its post is out
    int Pages = 0;         // pages shown, failed ones too
  };

  void Wire(engine::GameObject* content);
  void Initialize(const OrbelFab::GetLeaderboardResponse* page);
  const View& GetView() const { return _view; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Fetch();
  void Clear();

  engine::GameObject* _content = nullptr;
  View _view;
  std::vector<engine::Ref<engine::GameObject>> _rowObjects;
  engine::Subscriptions _subscriptions;
};
