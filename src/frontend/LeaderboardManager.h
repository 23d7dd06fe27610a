#pragma once
// The leaderboard panel (UI state "Leaderboard", opened by name through the shared button): three
// tabs of the backend's boards (0 season, 1 all-time, 2 cash), the player's own row marked, the
// seasonal reward bands and a hero picker as side views. The panel only reads boards; the backend
// client keeps the pages, the panel appends every page that arrives. Its whole state is one View.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class GromButton;
class LeaderboardNotif;
struct CharacterData;
struct LeaderboardSeasonalRewardData;
namespace OrbelFab {
struct GetLeaderboardResponse;
struct LeaderboardResponseRow;
struct LoginResponse;
}  // namespace OrbelFab

class LeaderboardManager : public engine::Component, public engine::Singleton<LeaderboardManager> {
 public:
  static constexpr const char* UIStateName = "Leaderboard";
  static constexpr int TabCount = 3;
  static constexpr int SeasonTab = 0, AllTimeTab = 1, CashTab = 2;
  static constexpr int BandsPanel = 0, HeroesPanel = 1, ListPanel = 2;
  static constexpr const char* CashBoard = "CashLeaderboard";
  static constexpr const char* HeroBoard = "HeroLeaderboard";
  static constexpr int CashScale = 10000;  // the backend keeps cash x 10000 as an integer

  struct RowView {
    std::string ObjectName;  // by position: "Row/<p>"
    std::string Name;        // plain text
    std::string Rank;        // position + 1; the backend's own rank is not shown
    std::string Score;
    bool IsOwner = false;
    int Badge = -1;         // picture index of the rank and badge images; -1 the default background
    std::string NameColor;  // "#RRGGBB", empty: unchanged
    bool operator==(const RowView&) const = default;
  };
  struct BandView {
    std::string Rank;
    std::string Value;
    int Badge = 0;
    bool operator==(const BandView&) const = default;
  };
  struct HeroButtonView {
    std::string HeroID;
    int HeroIntID = 0;
    std::string Icon;
    std::string Name;
    bool operator==(const HeroButtonView&) const = default;
  };
  struct View {
    bool IsOpen = false;
    int ActiveTab = 0;
    bool CanPress = true;
    int ShownPanel = ListPanel;
    bool ChangeButtonShown = true;
    std::string ChangeButtonText;
    int ChangeButtonPicture = 0;
    bool ChangeButtonIconShown = true;
    bool BackButtonShown = false;
    bool SelectedHeroShown = false;
    std::string SelectedHeroIcon;
    bool NoticesAllowed = false;
    std::array<bool, TabCount> TabSelected{};
    std::vector<RowView> Rows;
    std::vector<BandView> Bands;
    std::vector<HeroButtonView> Heroes;
    bool operator==(const View&) const = default;
  };
  struct Parts {
    engine::GameObject* Panel = nullptr;
    std::array<engine::GameObject*, 3> Panels{};  // bands, hero picker, ranking list
    engine::GameObject* ListContent = nullptr;
    engine::GameObject* BandContent = nullptr;
    engine::GameObject* HeroContent = nullptr;
    std::array<GromButton*, TabCount> Tabs{};
    GromButton* ChangeButton = nullptr;
    engine::Text* ChangeButtonText = nullptr;
    engine::Image* ChangeButtonIcon = nullptr;
    GromButton* BackButton = nullptr;
    GromButton* CloseButton = nullptr;
    engine::GameObject* SelectedHeroInfo = nullptr;
    engine::Image* SelectedHeroIcon = nullptr;
    LeaderboardNotif* Notices = nullptr;  // the pinned own-row notices
  };

  // Pure rules.
  // A row's score: cash back to dollars on the cash tab, the plain score elsewhere.
  static std::string ScoreText(int maxScore, bool cashTab);
  // A band's ranks (counted from 0 in the record): "MinRank+1", "MinRank+1 - MaxRank+1", "MinRank+".
  static std::string BandRankText(int minRank, int maxRank);
  // A row's look by position: the first three places their pictures and colours, the own row badge 3.
  struct RowStyle {
    int Badge = -1;
    std::string NameColor;
  };
  static RowStyle StyleOf(int position, bool isOwner);
  // The backend's hero id of a catalogue hero: its id + 1; none for an id that is not a number.
  static std::optional<int> BackendHeroId(const std::string& characterId);
  // Names are other players' text: shown as they are, without control characters.
  static std::string PlainName(const std::string& text);

  void Wire(const Parts& parts);
  void Open(GromButton* button);
  void Close();
  void SelectedLeaderboard(int index);
  void ChangeLeaderboardPanelButtonPressed();
  void BackLeaderboardButtonPressed();
  void PanelOpened(int index);
  void InitializeLeaderboards(const OrbelFab::GetLeaderboardResponse* page);
  void StartLeaderboard(const OrbelFab::LoginResponse* reply);
  void HeroButtonPressed(int heroIndex);
  // The side panels from the catalogue and the remote bands; no fetch.
  void HeroesInitialize();
  void SeasonalRewardsPanelInitialize();

  const View& GetView() const { return _view; }
  const Parts& GetParts() const { return _parts; }
  GromButton* HeroButton(int index) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine TabScaled(engine::Transform* tab);
  void ClearList();
  void AddRows(const OrbelFab::GetLeaderboardResponse* page);
  void Apply();

  Parts _parts;
  View _view;
  std::vector<engine::Ref<engine::GameObject>> _rowObjects;
  std::vector<engine::Ref<engine::GameObject>> _bandObjects;
  std::vector<engine::Ref<engine::GameObject>> _heroObjects;
  std::vector<engine::Ref<GromButton>> _heroButtons;
  engine::Subscriptions _subscriptions;
  engine::Subscriptions _controls;
  engine::Subscriptions _heroPresses;
};
