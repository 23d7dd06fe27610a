/*
 * Runs a live match and checks what surrounds a hero in it: floating texts, timed effects, enemy
 * bars, the camera view, sounds, the older attack driver and the audio listener. Tests call
 * StartWith first where they need the match, act through an RPC, an event or a plain setter, then
 * let game time pass and read the result. Timing checks run slightly short of or past a limit, so
 * frame steps don't decide them. Tables of rows share one match, so what a row leaves behind
 * carries into the next unless the loop removes it.
 */
#include <cmath>
#include <functional>

#include "HeroFixture.h"
#include "heroes/EnemyAIHealhBar.h"
#include "heroes/HeroTemplates.h"
#include "heroes/NetworkObjectSelfDestroy.h"
#include "heroes/PlayerAttackController.h"
#include "heroes/PlayerMovementController.h"
#include "heroes/PlayerSoundController.h"
#include "heroes/PlayerTakenText.h"
#include "heroes/PlayerTextController.h"
#include "heroes/SkillStatController.h"
#include "match/CameraController.h"
#include "platform/engine/Camera.h"
#include "sound/SoundManager.h"

namespace matchtest {
namespace {

using Text = Enums::PlayerTextType;

class HeroWorldObjectsTest : public HeroFixture {
 protected:
  // Despawned texts can still be found as objects, so only spawned ones count. The result is the
  // last one in search order, or null when none is spawned.
  PlayerTakenText* LastText() const {
    PlayerTakenText* last = nullptr;
    for (PlayerTakenText* t : engine::FindObjectsOfType<PlayerTakenText>())
      if (t->IsSpawned()) last = t;
    return last;
  }
};

// Heal and Dodge depend on the owner, green for the local hero and cyan for the bot. The damage
// types are red and XP has its own colour, whoever owns them.
TEST_F(HeroWorldObjectsTest, FloatingTextsTakeTheirColourByTypeAndOwnerAndLeaveAfterTheirLifetime) {
  StartWith(Enums::GameMode::Hunt);
  const engine::Color green{0, 1, 0, 1}, cyan{0, 1, 1, 1};
  struct Row {
    bool Local;
    Text Type;
    engine::Color Colour;
  } rows[] = {{true, Text::Heal, green},
              {false, Text::Heal, cyan},
              {true, Text::Dodge, green},
              {false, Text::Dodge, cyan},
              {true, Text::Damage, PlayerTakenText::ColorRed},
              {false, Text::Critical, PlayerTakenText::ColorRed},
              {false, Text::Stun, PlayerTakenText::ColorRed},
              {true, Text::Xp, PlayerTakenText::XpColor},
              {false, Text::Xp, PlayerTakenText::XpColor}};
  for (const Row& r : rows) {
    SCOPED_TRACE(engine::EnumToString(r.Type) + (r.Local ? " local" : " bot"));
    Player* hero = r.Local ? Local() : Bot();
    hero->PlayerTextController()->RPC_InitText(hero->NetworkObj(), "7", r.Type, 0.5f, nullptr);
    // XP texts are networked objects; the others pooled text states of the hero's text controller.
    std::string shown;
    engine::Color c;
    if (r.Type == Text::Xp) {
      PlayerTakenText* text = LastText();
      ASSERT_NE(text, nullptr);
      shown = text->TakenText->GetText();
      c = text->TakenText->GetColor();
    } else {
      // No time passes between rows, so texts of earlier rows are still live here. The test takes
      // the last entry as the one this row has just added.
      const std::vector<FloatingTexts::View> live =
          hero->PlayerTextController()->Texts().Live(engine::Time::GameTime());
      ASSERT_FALSE(live.empty());
      shown = live.back().Text;
      c = live.back().Color;
    }
    EXPECT_EQ(shown, "7");
    // Only red, green and blue are compared, with a small tolerance; alpha is left out.
    EXPECT_NEAR(c.r, r.Colour.r, 1e-4f);
    EXPECT_NEAR(c.g, r.Colour.g, 1e-4f);
    EXPECT_NEAR(c.b, r.Colour.b, 1e-4f);
  }
  // The reference may be cleared or may still point at a pooled object, so the check below accepts
  // either.
  engine::Ref<PlayerTakenText> last(LastText());
  RunFor(1.2);  // the content lifetime of a hero text is 1 s
  EXPECT_TRUE(!last || !last->IsSpawned()) << "despawned back to its pool";
  for (Player* hero : {Local(), Bot()})
    EXPECT_TRUE(hero->PlayerTextController()->Texts().Live(engine::Time::GameTime()).empty()) << "their slots freed";
}

TEST_F(HeroWorldObjectsTest, ATimedDespawnHonoursALaterLifetimeAndShrinksToZero) {
  StartWith(Enums::GameMode::Hunt);
  net::NetworkRunner* runner = App()->NetworkRunner();
  net::NetworkObject* effect = runner->Spawn("LevelUpEffect", {});
  auto* timer = effect->GetGameObject().GetComponent<NetworkObjectSelfDestroy>();
  // The timer is set after the spawn and must hold from then on: still valid at 4.9 s, gone at 5.1
  // s.
  timer->SetDestroyTimer(5);
  RunFor(4.9);
  EXPECT_TRUE(effect->IsValid());
  RunFor(0.2);
  EXPECT_FALSE(effect->IsValid());

  net::NetworkObject* shrinking = runner->Spawn("PlayerDamageTakenEffect", {});
  auto* shrink = shrinking->GetGameObject().GetComponent<NetworkObjectSelfDestroy>();
  shrink->ScaleObject();
  // Stops 0.02 s before the end, because the scale has to be read while the object still exists.
  RunFor(shrink->selfDestroyTime - 0.02);
  EXPECT_LT(shrinking->GetTransform().GetLocalScale().x, 0.1f);
}

TEST_F(HeroWorldObjectsTest, AHealthBarOfNoMaximumIsEmptyNotADivisionByZero) {
  // Share is the expected part of a 200 wide bar: 50 of 100 gives 100, 150 of 100 is capped at
  // 200, and a negative life or a maximum of 0 gives 0.
  struct Row {
    float Current, Max, Share;
  } rows[] = {{0, 100, 0}, {50, 100, 0.5f}, {150, 100, 1}, {10, 0, 0}, {0, 0, 0}, {-5, 100, 0}};
  for (const Row& r : rows)
    EXPECT_FLOAT_EQ(EnemyAIHealhBar::FillWidth(200, r.Current, r.Max), 200 * r.Share) << r.Current << "/" << r.Max;
}

// The bar's world rotation is the camera's, whatever its holder does: turns, moves, a turn of the
// camera, a second bar on the same holder.
TEST_F(HeroWorldObjectsTest, AnEnemyBarFacesTheCameraAfterEveryTurnOfItsHolderOrTheCamera) {
  StartWith(Enums::GameMode::Hunt);
  engine::Camera* cam = engine::Camera::Main();
  ASSERT_TRUE(cam);
  engine::GameObject* holder = engine::GameObject::Create("BarHolder");
  EnemyAIHealhBar* bar = EnemyAIHealhBar::Create(holder->GetTransform());
  ASSERT_TRUE(bar && bar->HealthBarRoot);
  // A quaternion and its negative are the same rotation, hence the absolute dot product. The
  // 0.99999 limit allows about half a degree between bar and camera.
  auto faces = [&] {
    const engine::Quaternion a = bar->HealthBarRoot->GetRotation(), b = cam->GetTransform().GetRotation();
    return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.99999f;
  };
  // The changes add up, as none is undone: the holder goes to 70 degrees and then by -115 to -45,
  // and the camera keeps its extra 5 degrees for the last row.
  struct Row {
    const char* Change;
    std::function<void()> Apply;
  } rows[] = {
      {"none", [] {}},
      {"holder turned", [&] { holder->GetTransform().SetRotation(engine::Quaternion::Euler(0, 70, 0)); }},
      {"holder moved",
       [&] {
         holder->GetTransform().SetPosition({3, 0, -4});
       }},
      {"holder turned again",
       [&] {
         holder->GetTransform().Rotate({0, -115, 0});
       }},
      {"camera turned",
       [&] {
         cam->GetTransform().SetRotation(cam->GetTransform().GetRotation() * engine::Quaternion::Euler(5, 0, 0));
       }},
      {"bar turned away", [&] { bar->HealthBarRoot->SetLocalRotation(engine::Quaternion::Euler(0, 30, 0)); }},
  };
  for (const Row& r : rows) {
    r.Apply();
    // The bar gets one frame to correct itself; checking straight after the change would be too
    // early.
    engine::Engine::StepFrames(1);
    EXPECT_TRUE(faces()) << r.Change;
  }
}

TEST_F(HeroWorldObjectsTest, TheCameraSizesItsViewByTheLocalHerosRange) {
  // From range 3 up the sizes grow by 1.25 per unit: 4.5 gives 6.5 + 1.5 * 1.25 = 8.375. Range 2
  // would come to 5.25 that way, but 6 is expected, so small ranges don't shrink the view further.
  struct Row {
    float Range, Size;
  } sizes[] = {{5, 9}, {2, 6}, {3, 6.5f}, {4.5f, 8.375f}};
  for (const Row& r : sizes) EXPECT_FLOAT_EQ(CameraController::ViewSizeForRange(r.Range), r.Size) << r.Range;
  StartWith(Enums::GameMode::Hunt);
  CameraController* camera = CameraController::Instance();
  engine::Camera* cam = camera->MainCamera();
  // Lets the view settle at the hero's own range before its size is taken as the start value.
  RunFor(1.2);
  const float start = cam->GetOrthographicSize();
  EXPECT_FLOAT_EQ(start, CameraController::ViewSizeForRange(StatOf(Local(), Enums::StatTypes::Range)));
  SkillStatController* stats = Local()->SkillStatController();
  const float range = StatOf(Local(), Enums::StatTypes::Range);
  // A change of 0.05 and a range of 2.5 must leave the view alone; a range of 5 must resize it.
  struct Change {
    float Range;
    bool Resizes;
  } changes[] = {{range + 0.05f, false}, {2.5f, false}, {5, true}};
  for (const Change& c : changes) {
    SCOPED_TRACE(c.Range);
    // Read anew for each row, so "not resized" means equal to what the previous row left.
    const float before = cam->GetOrthographicSize();
    stats->RPC_SetCalculatedStat(Enums::StatTypes::Range, c.Range);
    RunFor(1.2);
    if (c.Resizes)
      EXPECT_FLOAT_EQ(cam->GetOrthographicSize(), CameraController::ViewSizeForRange(c.Range));
    else
      EXPECT_FLOAT_EQ(cam->GetOrthographicSize(), before);
  }
}

TEST_F(HeroWorldObjectsTest, TheHeroSoundsGoThroughTheManagerAndStopWithEffectsOff) {
  StartWith(Enums::GameMode::Hunt);
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  PlayerSoundController* voice = Local()->PlayerSoundController();
  const std::string group = Local()->GetCharacterData()->CharacterSonvaleGroup;
  // Footstep is a looping state sound, read through StateSoundName. Attack and CollectStars are
  // single sounds, read through LastPlayedSound; the first comes from the hero's own group, the
  // second from the shared gameplay group.
  voice->PlayStateSound(Enums::GameplaySoundTypes::Footstep);
  EXPECT_EQ(sound->StateSoundName(), SoundManager::SoundName(group, 0));
  voice->PlayStateSound(Enums::GameplaySoundTypes::Footstep);
  EXPECT_TRUE(sound->IsStateSoundPlaying()) << "the second loop replaced the first";
  voice->PlayStateSound(Enums::GameplaySoundTypes::Attack);
  EXPECT_EQ(sound->LastPlayedSound(), SoundManager::SoundName(group, 1));
  voice->PlayStateSound(Enums::GameplaySoundTypes::CollectStars);
  EXPECT_EQ(sound->LastPlayedSound(), SoundManager::SoundName(SoundManager::GamePlayGroup, 9));
  voice->StopStateSound();
  EXPECT_FALSE(sound->IsStateSoundPlaying());

  PlayerPrefsManager::SetIsSFXInActive(true);
  // With effects off the count must stay at this value, whether the call comes from the hero's
  // controller or straight from the manager with an enemy's source.
  const int played = sound->PlayedSoundCount();
  voice->PlayStateSound(Enums::GameplaySoundTypes::Damage);
  voice->PlayStateSound(Enums::GameplaySoundTypes::Footstep);
  engine::GameObject* enemy = engine::GameObject::Create("EnemySource");
  auto* source = enemy->AddComponent<engine::AudioSource>();
  sound->PlayEnemySound(Enums::EnemyName::Puffo, source);
  sound->PlayMiniBossEnemySound(Enums::BossSoundTypes::Walk, source);
  EXPECT_EQ(sound->PlayedSoundCount(), played);
  EXPECT_FALSE(sound->IsStateSoundPlaying());
  EXPECT_FALSE(source->IsPlaying());
  // Effects have to be on again here, otherwise the silence for kind 24 would come from the
  // setting. The Puffo call afterwards shows that the same source can play.
  PlayerPrefsManager::SetIsSFXInActive(false);
  sound->PlayEnemySound(static_cast<Enums::EnemyName>(24), source);
  EXPECT_FALSE(source->IsPlaying()) << "no enemy kind 24";
  sound->PlayEnemySound(Enums::EnemyName::Puffo, source);
  EXPECT_TRUE(source->IsPlaying());
}

// The driver must attack only when the match is active and an enemy is near; each row spawns a new
// hero and counts its attacks.
TEST_F(HeroWorldObjectsTest, TheOlderFixedRateDriverAttacksOnlyInARunningMatchAndAtAnEnemy) {
  TemplateData values;
  values.Name = "Hero_OldDriver";
  values.Values["PlayerMovementController"] = true;
  // The template has to be registered before the loop spawns a hero by this name.
  HeroTemplates::Register(values, Enums::CharacterType::Robin);
  StartWith(Enums::GameMode::Hunt);
  struct Row {
    const char* Name;
    bool Started;
    bool Enemy;
    bool Attacks;
  } rows[] = {{"before the start", false, true, false},
              {"no enemy around", true, false, false},
              {"an enemy in range", true, true, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // StartWith leaves the match running, so the flag is set by hand to get the state before the
    // start.
    Controller()->IsGameActive = r.Started;
    const engine::Vector3 at{40, 0, 40};
    net::NetworkObject* hero = App()->NetworkRunner()->Spawn("Hero_OldDriver", at);
    ASSERT_NE(hero, nullptr);
    auto* driver = hero->GetGameObject().GetComponent<PlayerAttackController>();
    auto* attack = hero->GetGameObject().AddComponent<CountingAttack>();
    // Swaps in the counter, so the test sees the driver's decisions and not the effects of a real
    // attack.
    driver->IPlayerAttackController = engine::Ref<IPlayerAttack>(attack);
    hero->GetGameObject().GetComponent<Player>()->SkillStatController()->InitializeWith(
        hero->GetGameObject().GetComponent<Player>(),
        *GameDataManager::Instance()->GetCharacterSkillStatsData(Enums::CharacterType::Robin));
    engine::GameObject* enemy = r.Enemy ? PlaceEnemy(at + engine::Vector3{1, 0, 0}) : nullptr;
    // 3.2 s holds two beats of 1.5 s, at 1.5 and 3.0. A first attack right at the spawn would make
    // three calls and fail the count.
    RunFor(3.2);
    EXPECT_EQ(attack->Calls > 0, r.Attacks);
    if (r.Attacks) EXPECT_EQ(attack->Calls, 2) << "every 1.5 s";
    // The enemy must go before the next row, since a leftover one would give the "no enemy around"
    // row a target.
    if (enemy) engine::Destroy(enemy);
    App()->NetworkRunner()->Despawn(hero);
    RunFor(0.05);
  }
  Controller()->IsGameActive = true;
}

// Exactly one listener is enabled at each count: the hero's while it lives, the camera's after its
// death. Deaths are raised as events, without damage.
TEST_F(HeroWorldObjectsTest, TheLocalHeroHearsTheMatchUntilItDiesAndABotsDeathChangesNothing) {
  StartWith(Enums::GameMode::Hunt);
  CameraController* camera = CameraController::Instance();
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->MainCameraAudioListener);
  engine::AudioListener* ear = Local()->GetComponent<engine::AudioListener>();
  ASSERT_NE(ear, nullptr);
  EXPECT_TRUE(ear->IsEnabled());
  EXPECT_FALSE(camera->MainCameraAudioListener->IsEnabled());
  EXPECT_EQ(engine::AudioListener::EnabledCount(), 1);
  Bot()->OnPlayerDead().Raise();
  EXPECT_TRUE(ear->IsEnabled());
  EXPECT_FALSE(camera->MainCameraAudioListener->IsEnabled());
  Local()->OnPlayerDead().Raise();
  EXPECT_FALSE(ear->IsEnabled());
  EXPECT_TRUE(camera->MainCameraAudioListener->IsEnabled());
  EXPECT_EQ(engine::AudioListener::EnabledCount(), 1);
}

}  // namespace
}  // namespace matchtest
