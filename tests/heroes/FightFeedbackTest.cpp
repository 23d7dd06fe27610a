/*
 * Sends hits, heals, kills and button presses through real heroes and enemies and checks what the
 * player sees and hears of them. The fixture extends the enemy world, registers a hero template,
 * installs a context that records quests, and gathers texts, numbers and sounds from static events
 * into vectors. The fight tests spawn a hero, send damage or healing through the life controllers
 * and compare the vectors and bar states. Chances are set to 0 or 1, so no outcome hangs on a
 * random draw. The vectors are not emptied during a test, so expectations on them are cumulative.
 */
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "../ai/enemy/EnemyWorld.h"
#include "ai/enemy/WormQueenMissile.h"
#include "heroes/EnemyAIHealhBar.h"
#include "heroes/FightFeedback.h"
#include "heroes/HealthBar.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/PlayerAbilityJoystick.h"
#include "heroes/PlayerSoundController.h"
#include "heroes/PlayerTakenText.h"
#include "heroes/PlayerTextController.h"
#include "heroes/WorldObjectTemplates.h"
#include "heroes/XPStar.h"
#include "match_ui/UIWarningPanel.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Haptics.h"
#include "tests/support/TestNames.h"

namespace enemytest {
namespace {

// What a hero needs of a match, as far as these tests look: quests are recorded, coins take a value.
class TestHeroContext : public IHeroMatchContext {
 public:
  // Holds the arguments of one CompleteQuest call in their order, so a test can check the key, the
  // amount and whether it is added.
  struct Quest {
    Enums::QuestType Type;
    std::string Conditionals;
    int Amount;
    bool IsAdd;
  };
  std::vector<Quest> Quests;
  // Empty by default, which means that no coin value is offered. The pickup table fills it in, and
  // CoinValue returns it whatever its argument.
  std::optional<int> Coin;

  bool IsGameActive() const override { return true; }
  bool IsGamePlayCompleted() const override { return true; }
  std::string SavedPlayerName() const override { return "Tester"; }
  std::string RandomBotName() override { return "Bot"; }
  void ParticipantSpawned(PlayerNetworkObject&, net::PlayerRef) override {}
  void SpawnHero(PlayerNetworkObject&, net::PlayerRef, int) override {}
  void LocalHeroSpawned(Player&) override {}
  void RegisterLiveRanking(net::PlayerRef, const std::string&) override {}
  void StartMatchThroughWaitPanel() override {}
  void StartMatchAtOnce() override {}
  std::optional<engine::Vector3> NextSpawnPosition() override { return std::nullopt; }
  std::vector<Player*> Heroes() const override { return {}; }
  // Answers null even while a test has a local hero. The fixture hands that hero out through
  // PlayerLifeController::LocalHeroReader instead.
  Player* LocalHero() const override { return nullptr; }
  void SetCameraListenerEnabled(bool) override {}
  void CompleteQuest(Enums::QuestType type, const std::string& conditionals, int amount, bool isAdd) override {
    Quests.push_back({type, conditionals, amount, isAdd});
  }
  void CompleteBestiaryQuest(Enums::EnemyName, int) override {}
  std::optional<int> CoinValue(int) const override { return Coin; }
};

// Heroes that show texts and ask for sounds; the first one spawned is this device's hero.
class FightFeedbackTest : public EnemyWorld {
 public:
  void SetUp() override {
    EnemyWorld::SetUp();
    WorldObjectTemplates::RegisterAll();
    RegisterTextHero();
    HeroMatchContext::Install(&Context);
    // Reads the member at each call rather than copying it now. Local is still null here and is
    // set when a test spawns its hero.
    PlayerLifeController::LocalHeroReader = [this] { return Local; };
    _subs += PlayerTextController::OnTextShown.Subscribe(
        [this](PlayerTextController*, const FloatingTexts::View& v) { Texts.push_back(v); });
    _subs += EnemyAIHealhBar::OnDamageNumber.Subscribe(
        [this](EnemyAIHealhBar*, const FloatingTexts::View& v) { Numbers.push_back(v.Text); });
    _subs += PlayerSoundController::OnStateSound.Subscribe(
        [this](PlayerSoundController*, Enums::GameplaySoundTypes t) { Sounds.push_back(t); });
  }
  // The subscriptions go first, so that taking the world down cannot add to the vectors. The
  // context is uninstalled while the member it points to still exists. Enabled is static and one
  // test turns it off; without the reset every later test would run without feedback.
  void TearDown() override {
    _subs.Clear();
    HeroMatchContext::Install(nullptr);
    FightFeedback::Enabled = true;
    EnemyWorld::TearDown();
  }

  static void RegisterTextHero() {
    // The template registry outlives a single test, while SetUp runs before each one. The guard
    // keeps the name from being registered twice, both here and in the prefab table below.
    if (engine::Templates::Has("TextHero")) return;
    engine::Templates::Register("TextHero", [](engine::Transform* parent) {
      engine::GameObject* root = engine::GameObject::Create("TextHero", parent);
      root->SetLayer(physics::LayerMask::Player);
      root->AddComponent<net::NetworkObject>();
      root->AddComponent<physics::Rigidbody>()->SetIsKinematic(true);
      root->AddComponent<physics::BoxCollider>()->SetHeightRange(0, 2);
      root->AddComponent<SkillStatController>();
      root->AddComponent<PlayerXPController>();
      root->AddComponent<Player>(Enums::CharacterType::Robin);
      root->AddComponent<PlayerSoundController>();
      root->AddComponent<PlayerTextController>();
      root->AddComponent<PlayerLifeController>();
      return root;
    });
    net::NetworkPrefabTable::Register("TextHero");
  }

  // This device's hero (input authority) with these stats.
  Player* LocalHero(const std::map<Enums::StatTypes, float>& stats = {}) {
    net::NetworkObject* obj = Runner->Spawn("TextHero", {10, 0, 0}, engine::Quaternion::Identity(), net::PlayerRef(1));
    if (!obj) return nullptr;
    Player* hero = obj->GetGameObject().GetComponent<Player>();
    // A life of 100 makes the numbers easy to follow: a hit of 10 leaves a fill of 0.9. The
    // caller's stats are applied afterwards, so they may replace it.
    SetStat(hero, Enums::StatTypes::Health, 100);
    for (auto [stat, value] : stats) SetStat(hero, stat, value);
    // From here on LocalHeroReader returns this hero. A second call in the same test would take
    // the role away from the first hero.
    Local = hero;
    return hero;
  }
  static EnemyAIHealhBar* Bar(EnemyAI* e) { return e->LifeController->GetEnemyHealBar(); }
  static PlayerTextController* TextsOf(Player* hero) {
    return hero->GetGameObject().GetComponent<PlayerTextController>();
  }

  TestHeroContext Context;
  Player* Local = nullptr;
  // These three grow in the order in which the events arrive, so the tests compare order as well
  // as content.
  std::vector<FloatingTexts::View> Texts;
  std::vector<std::string> Numbers;
  std::vector<Enums::GameplaySoundTypes> Sounds;

 private:
  engine::Subscriptions _subs;
};

using S = Enums::StatTypes;
using T = Enums::PlayerTextType;
using Snd = Enums::GameplaySoundTypes;

// A hero's hit on an enemy (Herco, 70 life): the texts over the hero, the number over the enemy and
// its bar.
struct EnemyHitRow {
  const char* Name;
  // Chances from 0 to 1. The table uses just the two ends, which makes each outcome certain.
  float Critical, Stun;
  int Damage;
  std::vector<std::string> HeroTexts;
  std::vector<T> HeroTextTypes;
  std::vector<std::string> EnemyNumbers;
  float Fill;
  int BarAnimations;
};

class EnemyHitFeedback : public FightFeedbackTest, public ::testing::WithParamInterface<EnemyHitRow> {};

TEST_P(EnemyHitFeedback, AHitLeavesItsTextsNumberAndBar) {
  const EnemyHitRow& row = GetParam();
  Player* hero = LocalHero({{S::CriticalChance, row.Critical}, {S::StunChance, row.Stun}});
  EnemyAI* enemy = ActiveEnemy("Enemy_Herco", {0, 0, 0});
  ASSERT_NE(Bar(enemy), nullptr);
  EXPECT_EQ(Bar(enemy)->State().LifeText, "70");
  enemy->LifeController->RPC_EnemyDamaged(hero->Object(), row.Damage, nullptr);
  std::vector<std::string> texts;
  std::vector<T> types;
  for (const FloatingTexts::View& v : Texts) {
    texts.push_back(v.Text);
    types.push_back(v.Type);
    // A critical and a stun shown over the hero are both red, although the hero is this device's
    // own. The green checked further down is for texts about the hero itself.
    EXPECT_EQ(v.Color, PlayerTakenText::ColorRed) << v.Text;
  }
  EXPECT_EQ(texts, row.HeroTexts);
  EXPECT_EQ(types, row.HeroTextTypes);
  EXPECT_EQ(Numbers, row.EnemyNumbers);
  EXPECT_FLOAT_EQ(Bar(enemy)->State().Fill, row.Fill);
  EXPECT_EQ(Bar(enemy)->State().Animations, row.BarAnimations);
}

// The enemy has 70 life. A plain hit of 10 leaves 60/70; a critical doubles it to 20 and leaves
// 50/70, and the number shown is the doubled one. A hit of 0 shows no number but still counts as
// one bar animation. The kill leaves the fill at 1 with no animation, because the bar is not
// updated for it.
INSTANTIATE_TEST_SUITE_P(
    Table, EnemyHitFeedback,
    ::testing::Values(EnemyHitRow{"a_hit", 0, 0, 10, {}, {}, {"10"}, 60.0f / 70, 1},
                      EnemyHitRow{"a_critical", 1, 0, 10, {"Critical Damage"}, {T::Critical}, {"20"}, 50.0f / 70, 1},
                      EnemyHitRow{"a_stun", 0, 1, 10, {"Stunned"}, {T::Stun}, {"10"}, 60.0f / 70, 1},
                      EnemyHitRow{"a_hit_of_0_shows_no_number", 0, 0, 0, {}, {}, {}, 1, 1},
                      // The killing hit shows its number; the bar of a body that is removed stays.
                      EnemyHitRow{"a_kill", 0, 0, 70, {}, {}, {"70"}, 1, 0}),
    testsupport::RowName());

// A hit or heal on this device's hero: its texts, sounds and bar.
struct HeroRow {
  const char* Name;
  float Dodge;
  // Each pair is (damage, heal), both given as positive numbers, with 0 for the part not used. So
  // {30, 0} followed by {0, 20} is a hit of 30 and then a heal of 20.
  std::vector<std::pair<int, int>> Changes;  // damage (> 0) or heal (< 0)
  std::vector<std::string> Texts;
  std::vector<T> Types;
  std::vector<Snd> Sounds;
  float Fill;
};

class HeroFeedback : public FightFeedbackTest, public ::testing::WithParamInterface<HeroRow> {};

TEST_P(HeroFeedback, AHitOrHealOnTheOwnHeroLeavesItsTextsSoundsAndBar) {
  const HeroRow& row = GetParam();
  Player* hero = LocalHero({{S::DodgeChance, row.Dodge}});
  // The pairs run in order and within a pair the damage goes first. Heals pass true for the sound
  // flag here; the recovery test below passes false.
  for (auto [damage, heal] : row.Changes) {
    if (damage > 0) Life(hero)->RPC_PlayerDamaged(damage, nullptr, nullptr);
    if (heal > 0) Life(hero)->RPC_ChangePlayerLife(heal, true);
  }
  std::vector<std::string> texts;
  std::vector<T> types;
  for (const FloatingTexts::View& v : Texts) {
    texts.push_back(v.Text);
    types.push_back(v.Type);
  }
  EXPECT_EQ(texts, row.Texts);
  EXPECT_EQ(types, row.Types);
  EXPECT_EQ(Sounds, row.Sounds);
  EXPECT_FLOAT_EQ(Life(hero)->Healthbar()->State().Fill, row.Fill);
}

// In "a_heal" the life goes from 100 to 70 and then to 90, hence 0.9. A dodge keeps the bar full
// but still plays the damage sound. A death adds its own sound after the sound of the hit that
// caused it.
INSTANTIATE_TEST_SUITE_P(
    Table, HeroFeedback,
    ::testing::Values(
        HeroRow{"a_dodge", 1, {{10, 0}}, {"Dodged"}, {T::Dodge}, {Snd::Damage}, 1},
        HeroRow{"a_hit", 0, {{10, 0}}, {"10"}, {T::Damage}, {Snd::Damage}, 0.9f},
        HeroRow{"a_heal", 0, {{30, 0}, {0, 20}}, {"30", "20"}, {T::Damage, T::Heal}, {Snd::Damage, Snd::Healing}, 0.9f},
        // A heal that fills the hero up shows, plays and counts nothing.
        HeroRow{"a_heal_to_full", 0, {{20, 0}, {0, 20}}, {"20"}, {T::Damage}, {Snd::Damage}, 1},
        HeroRow{"a_death", 0, {{100, 0}}, {"100"}, {T::Damage}, {Snd::Damage, Snd::PlayerDead}, 0}),
    testsupport::RowName());

TEST_F(FightFeedbackTest, TheOwnHerosTextsAreGreenAndABotsCyan) {
  Player* local = LocalHero({{S::DodgeChance, 1}});
  Player* bot = SpawnHero({12, 0, 0});
  ASSERT_NE(bot, nullptr);
  Life(local)->RPC_PlayerDamaged(10, nullptr, nullptr);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0].Color, (engine::Color{0, 1, 0, 1}));
  // The bot's colour is asked for directly, with false for a hero that is not this device's own.
  // XP keeps its own colour even for the own hero, and a death strike has no offset at all, so the
  // optional is empty.
  EXPECT_EQ(PlayerTakenText::ColorFor(T::Dodge, false), (engine::Color{0, 1, 1, 1}));
  EXPECT_EQ(PlayerTakenText::ColorFor(T::Xp, true), PlayerTakenText::XpColor);
  EXPECT_FALSE(PlayerTakenText::OffsetFor(T::DeathStrike).has_value());
}

TEST_F(FightFeedbackTest, AHealGivesRecoveryHealthProgressKeyedByHeroAndMode) {
  Player* hero = LocalHero();
  // Life goes to 50, then to 70 with the heal of 20, which is recorded. The heal of 40 would reach
  // 110, so it fills the hero up and adds no progress; one quest entry is left.
  Life(hero)->RPC_PlayerDamaged(50, nullptr, nullptr);
  Life(hero)->RPC_ChangePlayerLife(20, false);
  Life(hero)->RPC_ChangePlayerLife(40, false);  // to full: no progress
  ASSERT_EQ(Context.Quests.size(), 1u);
  EXPECT_EQ(Context.Quests[0].Type, Enums::QuestType::PlayerEvents);
  // The key joins the hero's type, the event and the match mode with commas and no spaces. Quests
  // are matched by this text, so the order of the parts matters.
  EXPECT_EQ(Context.Quests[0].Conditionals, "Robin,RecoveryHealth,Hunt");
  EXPECT_EQ(Context.Quests[0].Amount, 20);
  EXPECT_TRUE(Context.Quests[0].IsAdd);
  EXPECT_EQ(Sounds, (std::vector<Snd>{Snd::Damage})) << "a heal without its sound flag plays nothing";
}

// Two hits inside the bar's animation: the trail restarts from where it was, the fill jumps.
TEST_F(FightFeedbackTest, ABarsTrailFollowsTwoHitsInsideItsAnimation) {
  Player* hero = LocalHero();
  EnemyAI* enemy = ActiveEnemy("Enemy_Herco", {0, 0, 0});
  EnemyAIHealhBar* bar = Bar(enemy);
  // The slider's width at full life. The checks below compare real widths against this times the
  // share, so a bar that has the right state but is not redrawn fails too.
  const float full = bar->FillMaxValue();
  ASSERT_GT(full, 0);
  struct Step {
    // Seconds since the step before, not since the start. A step with damage 0 sends no hit and
    // only lets time pass.
    double After;
    int Damage;
    float Fill;
    float TrailAtLeast, TrailAtMost;
  };
  // The enemy has 70 life, so each hit of 14 takes a fifth: 56/70 is 0.8 and 42/70 is 0.6. The
  // second hit lands 0.5 seconds after the first, while the trail is still on its way from 1 to
  // 0.8. Later it must start from that place, neither back at 1 nor already at 0.8 or below.
  const std::vector<Step> timeline = {
      {0, 14, 0.8f, 1, 1},           // the trail starts where the bar was
      {0.5, 14, 0.6f, 0.8f, 0.99f},  // restarted from its place between the two
      {0.8, 0, 0.6f, 0.6f, 0.6f},    // settled: the trail is the fill
  };
  for (const Step& step : timeline) {
    Run(step.After);
    if (step.Damage > 0) enemy->LifeController->RPC_EnemyDamaged(hero->Object(), step.Damage, nullptr);
    const EnemyAIHealhBar::View& v = bar->State();
    const double now = engine::Time::GameTime();
    EXPECT_NEAR(v.Fill, step.Fill, 1e-5) << step.After;
    EXPECT_NEAR(bar->CurrentLifeSlider()->GetSizeDelta().x, full * step.Fill, 1e-3) << step.After;
    const float trail = LifeBarModel::TrailShare(v, now);
    EXPECT_GE(trail, step.TrailAtLeast - 1e-5) << step.After;
    EXPECT_LE(trail, step.TrailAtMost + 1e-5) << step.After;
    EXPECT_NEAR(bar->LifeDecreaseSlider->GetSizeDelta().x, full * trail, 1e-3) << step.After;
  }
  // One animation for each hit. The last step, which only waits, must not add a third.
  EXPECT_EQ(bar->State().Animations, 2);
}

TEST_F(FightFeedbackTest, ABarWithoutMaximumIsEmptyAndAboveMaximumFull) {
  struct Row {
    float Current, Max, Share;
  };
  // 150 of 100 is cut to 1, and a maximum of 0 or below gives an empty bar instead of a division
  // that would yield infinity or a negative share.
  for (Row r : {Row{0, 100, 0}, Row{150, 100, 1}, Row{5, 0, 0}, Row{5, -3, 0}, Row{50, 100, 0.5f}})
    EXPECT_FLOAT_EQ(LifeBarModel::FillShare(r.Current, r.Max), r.Share) << r.Current << "/" << r.Max;
  // NaN compares false with every number, so a plain clamp would let it through to the slider's
  // width. It has to be caught on its own.
  EXPECT_FLOAT_EQ(LifeBarModel::FillShare(std::numeric_limits<float>::quiet_NaN(), 10), 0);
}

// Texts live their life on game time and their slot is reused; a text over an enemy goes with it.
TEST_F(FightFeedbackTest, TextsArePooledOnGameTimeAndDroppedWithTheirTarget) {
  Player* hero = LocalHero({{S::StunChance, 1}});
  EnemyAI* enemy = ActiveEnemy("Enemy_Herco", {0, 0, 0});
  enemy->LifeController->RPC_EnemyDamaged(hero->Object(), 10, nullptr);
  // Kept as a reference, so the later checks read the hero's current pool rather than a copy from
  // before the despawn.
  const FloatingTexts& texts = TextsOf(hero)->Texts();
  ASSERT_EQ(texts.Live(engine::Time::GameTime()).size(), 1u);
  EXPECT_EQ(Bar(enemy)->DamageNumbers().Live(engine::Time::GameTime()).size(), 1u);
  Runner->Despawn(enemy->Object());
  EXPECT_TRUE(texts.Live(engine::Time::GameTime()).empty()) << "the stun text went with its enemy";
  // The hero's own texts end with their life; the next one takes the freed slot.
  Life(hero)->RPC_PlayerDamaged(10, nullptr, nullptr);
  EXPECT_EQ(texts.Live(engine::Time::GameTime()).size(), 1u);
  // Longer than a text lives. Game time has to advance for it to end; nothing removes it by
  // itself.
  Run(1.1);
  EXPECT_TRUE(texts.Live(engine::Time::GameTime()).empty());
  Life(hero)->RPC_PlayerDamaged(10, nullptr, nullptr);
  // Three texts have been shown by now, the stun and two damage numbers, with no two alive at
  // once. A capacity of 1 proves that the slot was reused each time.
  EXPECT_EQ(texts.Capacity(), 1u);
}

TEST_F(FightFeedbackTest, WithFeedbackOffNothingIsShownAndTheFightIsTheSame) {
  // Turned off before anything spawns, so the whole fight runs without feedback. TearDown turns it
  // on again.
  FightFeedback::Enabled = false;
  Player* hero = LocalHero({{S::CriticalChance, 1}});
  EnemyAI* enemy = ActiveEnemy("Enemy_Herco", {0, 0, 0});
  enemy->LifeController->RPC_EnemyDamaged(hero->Object(), 10, nullptr);
  Life(hero)->RPC_PlayerDamaged(10, nullptr, nullptr);
  EXPECT_TRUE(Texts.empty());
  EXPECT_TRUE(Numbers.empty());
  EXPECT_TRUE(Sounds.empty());
  // The hero's critical still doubles the hit: 70 less 20 is 50. The switch may hide the text of a
  // critical but must not skip the roll or the damage.
  EXPECT_EQ(enemy->LifeController->EnemyCurrentLife(), 50);
  EXPECT_FLOAT_EQ(Life(hero)->CurrentLife(), 90);
}

// The worm: its bar is found, shown and full at spawn, animated by hits, hidden by the killing hit;
// its animator goes Spawn, Die.
TEST_F(FightFeedbackTest, TheWormsBarAndAnimatorFollowItsLife) {
  net::NetworkObject* obj = Runner->Spawn("WormQueenWorm", {0, 0, 0});
  ASSERT_NE(obj, nullptr);
  const engine::Ref<net::NetworkObject> spawned(obj);  // the worm may be destroyed once it has died
  auto* worm = obj->GetGameObject().GetComponent<WormQueenMissile>();
  ASSERT_NE(worm->HealthBar(), nullptr);
  worm->Fire(nullptr, {0, 0, 0});
  struct Step {
    int Damage;
    std::string Life;
    float Fill;
    bool Shown;
    std::string Animator;
    // The running total for the whole test, not the numbers of this step. It therefore stays at 1
    // through the killing hit.
    size_t Numbers;
  };
  // The worm starts with 20 life. A hit of 5 leaves 15/20, which is 0.75, and a hit of 15 takes
  // the rest. Unlike the enemy's bar above, this one goes to 0 and is hidden by the kill.
  const std::vector<Step> timeline = {
      {0, "20", 1, true, "Spawn", 0},
      {5, "15", 0.75f, true, "Spawn", 1},
      {15, "0", 0, false, "Die", 1},  // the killing hit shows no number
  };
  for (const Step& s : timeline) {
    if (s.Damage > 0) worm->Damaged(s.Damage);
    EnemyAIHealhBar::View v = worm->HealthBar()->State();
    EXPECT_EQ(v.LifeText, s.Life) << s.Damage;
    EXPECT_FLOAT_EQ(v.Fill, s.Fill) << s.Damage;
    EXPECT_EQ(v.Shown, s.Shown) << s.Damage;
    EXPECT_EQ(worm->AnimatorState(), s.Animator) << s.Damage;
    EXPECT_EQ(Numbers.size(), s.Numbers) << s.Damage;
  }
  // The body stays for a while so that its dying can play. The run has to outlast that before the
  // object may be found invalid.
  Run(2.1);
  EXPECT_FALSE(net::IsObjectValid(spawned)) << "despawned after its dying";
  // Reused from the pool: full and shown again.
  net::NetworkObject* again = Runner->Spawn("WormQueenWorm", {0, 0, 0});
  // A body taken from the pool still carries the marks of its last life: an empty, hidden bar.
  // Spawning has to reset fill, visibility and text, or the new worm would appear dead.
  auto* reused = again->GetGameObject().GetComponent<WormQueenMissile>();
  EXPECT_FLOAT_EQ(reused->HealthBar()->State().Fill, 1);
  EXPECT_TRUE(reused->HealthBar()->State().Shown);
  EXPECT_EQ(reused->HealthBar()->State().LifeText, "20");
}

// The ability button: initialised, pressed, held and released, then pressed again.
TEST_F(FightFeedbackTest, TheAbilityButtonFiresOnceOnReleaseAndEmptiesItsBar) {
  engine::GameObject* go = engine::GameObject::Create("Ability");
  auto* button = go->AddComponent<PlayerAbilityJoystick>();
  button->Center = {0, 0};
  // A drag is divided by this range, so 100 to the right becomes a direction of length 1, the
  // value checked at the end.
  button->HandleRange = 100;
  button->ProgressBar = go->AddComponent<engine::Image>();
  // The record of played haptics is shared by the whole process, so leftovers from another test
  // have to go before the exact comparison below.
  sdk::Haptics::Reset();
  int started = 0;
  std::vector<engine::Vector2> released;
  engine::Subscription a = PlayerAbilityJoystick::onAttackStarted.Subscribe([&] { ++started; });
  engine::Subscription b =
      PlayerAbilityJoystick::onAttackButtonUp.Subscribe([&](engine::Vector2 d) { released.push_back(d); });
  using V = PlayerAbilityJoystick::View;
  struct Step {
    const char* What;
    V Expected;
    int Started;
    size_t Released;
  };
  button->InitializeButton(false);  // a bar makes it available whatever the argument
  // Each row acts on the state left by the one before, so their order matters, and both counters
  // are running totals. Holding for half a second fires nothing; the release fires once and
  // empties the bar. The last press finds it empty and must not raise onAttackStarted again, so
  // the count stays at 1.
  const std::vector<std::pair<std::function<void()>, Step>> timeline = {
      {[] {}, {"initialised", V{true, false, 1, false}, 0, 0}},
      {[&] {
         button->PointerDown({0, 0});
       },
       {"pressed", V{true, true, 1, false}, 1, 0}},
      {[&] {
         button->OnDrag({100, 0});
         Run(0.5);
       },
       {"held", V{true, true, 1, false}, 1, 0}},
      {[&] {
         button->PointerUp({100, 0});
       },
       {"released", V{false, false, 0, false}, 1, 1}},
      {[&] {
         button->PointerDown({0, 0});
       },
       {"pressed when unavailable", V{false, false, 0, false}, 1, 1}},
  };
  for (const auto& [act, step] : timeline) {
    act();
    EXPECT_EQ(button->State(), step.Expected) << step.What;
    EXPECT_FLOAT_EQ(button->ProgressBar->GetFillAmount(), step.Expected.Progress) << step.What;
    EXPECT_EQ(started, step.Started) << step.What;
    EXPECT_EQ(released.size(), step.Released) << step.What;
  }
  ASSERT_EQ(released.size(), 1u);
  EXPECT_FLOAT_EQ(released[0].x, 1) << "released towards where it was held";
  // One impact over the whole run: the accepted press gives it, and the press on the unavailable
  // button adds none.
  EXPECT_EQ(sdk::Haptics::Played(), (std::vector<sdk::HapticType>{sdk::HapticType::MediumImpact}));
}

// Mends.

TEST_F(FightFeedbackTest, KillingTheCoopKingEndsTheMatch) {
  Player* hero = LocalHero();
  EnemyAI* king = ActiveEnemy("Enemy_Kangoo", {0, 0, 0});
  ASSERT_NE(king, nullptr);
  // Both flags are checked first, because the match's end hangs on them. Without this a changed
  // template would look like a fault in the kill itself.
  ASSERT_TRUE(king->DestoryAfterDeath && king->EndGameOnDeath);
  // Far more damage than is needed, so the test does not depend on the king's life.
  king->LifeController->RPC_EnemyDamaged(hero->Object(), 100000, nullptr);
  EXPECT_EQ(Rules.KingDeaths, 1);
  // Time runs on through the removal of the body, where a second report of the same death could
  // come from.
  Run(5);
  EXPECT_EQ(Rules.KingDeaths, 1) << "once";
}

struct DropRow {
  const char* Name;
  Enums::GameMode Mode;
  Enums::EnemyRewardTypes Reward;
  // What the context answers when it is asked for a coin's value; empty for the row that drops no
  // coin.
  std::optional<int> CoinValue;
  int StarsCounted;
  int PickupValue;  // the dropped pickup's XpAmount, -1 to skip
};

class DroppedPickups : public FightFeedbackTest, public ::testing::WithParamInterface<DropRow> {};

TEST_P(DroppedPickups, EveryDroppedPickupIsStarted) {
  const DropRow& row = GetParam();
  // The mode, the reward and the coin value are set before the enemy spawns and dies, so that the
  // drop sees all three.
  Mode = row.Mode;
  Rules.Reward = row.Reward;
  Context.Coin = row.CoinValue;
  int counted = 0;
  engine::Subscription s = XPStar::OnStarSpawned.Subscribe([&] { ++counted; });
  Player* hero = LocalHero();
  EnemyAI* enemy = ActiveEnemy("Enemy_Herco", {0, 0, 0});
  // Taken before the kill, because the enemy may be gone afterwards, and the drop is then found by
  // its distance from this place.
  const engine::Vector3 at = enemy->GetTransform().GetPosition();
  enemy->LifeController->RPC_EnemyDamaged(hero->Object(), 100000, nullptr);
  EXPECT_EQ(counted, row.StarsCounted);
  XPStar* dropped = nullptr;
  // Searches all spawned objects for a pickup within 1.5 units of where the enemy stood. The
  // distance keeps pickups elsewhere in the world out of the result.
  for (net::NetworkObject* obj : Runner->SpawnedObjects())
    if (auto* star = obj->GetGameObject().GetComponent<XPStar>())
      if (engine::Vector3::Distance(obj->GetTransform().GetPosition(), at) < 1.5f) dropped = star;
  ASSERT_NE(dropped, nullptr);
  if (row.PickupValue >= 0) EXPECT_EQ(dropped->XpAmount, row.PickupValue);
}

// A coin is an XPStar too, so it counts as a started star. Its value travels from Context.Coin to
// XpAmount: 10 in, 10 out. The XP row passes -1 and checks only that the star was counted and
// found.
INSTANTIATE_TEST_SUITE_P(Table, DroppedPickups,
                         ::testing::Values(DropRow{"survive_counts_its_stars", Enums::GameMode::SurvivorIO,
                                                   Enums::EnemyRewardTypes::XP, std::nullopt, 1, -1},
                                           DropRow{"a_coop_coin_pays_the_waves_reward", Enums::GameMode::Coop,
                                                   Enums::EnemyRewardTypes::Coin, 10, 1, 10}),
                         testsupport::RowName());

TEST_F(FightFeedbackTest, TheReviveClearsTheWarningPanelsDeadFlag) {
  // Created before the hero dies, so that it is there to hear of the death. The flag is checked as
  // set before the revive, or its being clear afterwards would prove nothing.
  auto* panel = engine::GameObject::Create("Warnings")->AddComponent<UIWarningPanel>();
  Player* hero = LocalHero();
  Life(hero)->RPC_PlayerDamaged(100, nullptr, nullptr);
  ASSERT_TRUE(hero->IsDead());
  EXPECT_TRUE(panel->isDeadPanelDisplayed);
  hero->RPC_RevivePlayer();
  EXPECT_FALSE(panel->isDeadPanelDisplayed) << "the end-of-time banner may show again";
}

}  // namespace
}  // namespace enemytest
