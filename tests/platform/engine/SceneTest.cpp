/*
 * Checks when scene loads take effect, what survives them and how unknown names are handled, then
 * template creation. A scene is registered as a name with a function that creates its objects, so
 * the tests recognise a loaded scene by its "Menu" or "Arena" object. Loading only files a
 * request; Engine::Step carries it out.
 */
#include "EngineTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

class SceneTestF : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::RegisterScene("MainMenu", [](const Scene&) { GameObject::Create("Menu"); });
    SceneManager::RegisterScene("GameScene", [](const Scene&) { GameObject::Create("Arena"); });
  }
};

TEST_F(SceneTestF, LoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
  SceneManager::LoadScene("MainMenu");
  // Completes the first load, so the test starts with MainMenu active and its "Menu" object in
  // place.
  Engine::Step();
  auto* app = GameObject::Create("MainApp");
  auto* pooled = GameObject::Create("Pool", &app->GetTransform());
  DontDestroyOnLoad(pooled);  // marks its root
  // Held as a Ref because the object goes away with its scene, and the handle can still be tested
  // afterwards.
  Ref<GameObject> menu(FindObjectByName("Menu"));
  ASSERT_TRUE(menu);
  std::vector<std::string> changes;
  auto s1 = SceneManager::ActiveSceneChanged.Subscribe(
      [&](Scene from, Scene to) { changes.push_back(from.Name + "->" + to.Name); });
  auto s2 = SceneManager::SceneLoaded.Subscribe([&](Scene s) { changes.push_back("loaded " + s.Name); });
  SceneManager::LoadScene("GameScene");
  EXPECT_TRUE(SceneManager::IsLoadPending());
  EXPECT_EQ(SceneManager::GetActiveScene().Name, "MainMenu");
  Engine::Step();
  EXPECT_EQ(SceneManager::GetActiveScene().Name, "GameScene");
  EXPECT_FALSE(menu);
  EXPECT_TRUE(Ref<GameObject>(FindObjectByName("Arena")));
  // Compares pointers: the very same object must survive, not a new one of that name.
  EXPECT_EQ(FindObjectByName("MainApp"), app);
  // An object kept across loads belongs to no loaded scene and reports -1.
  EXPECT_EQ(app->SceneHandle(), -1);
  // The change of active scene is announced before the load itself.
  EXPECT_EQ(changes, (std::vector<std::string>{"MainMenu->GameScene", "loaded GameScene"}));
}

TEST_F(SceneTestF, AsyncLoadCompletesOneFrameLater) {
  AsyncOperation op = SceneManager::LoadSceneAsync("GameScene");
  EXPECT_FALSE(op.IsDone());
  Engine::Step();
  // An ordinary load would be done by now; the asynchronous one needs a second frame, and the old
  // scene stays active until then.
  EXPECT_FALSE(op.IsDone());
  EXPECT_NE(SceneManager::GetActiveScene().Name, "GameScene");
  Engine::Step();
  EXPECT_TRUE(op.IsDone());
  EXPECT_EQ(SceneManager::GetActiveScene().Name, "GameScene");
}

TEST_F(SceneTestF, UnknownScenesAndTemplatesAreLogged) {
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  // An unknown name is refused at the call, so no load is left waiting for the end of the frame.
  EXPECT_FALSE(SceneManager::IsLoadPending());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
  EXPECT_EQ(Templates::Instantiate("NoSuchTemplate"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchTemplate"));
}

TEST_F(SceneTestF, TemplatesBuildUnderTheirParent) {
  // The function passes on only the parent; the position checked below comes from the Instantiate
  // call.
  Templates::Register("Coin", [](Transform* parent) { return GameObject::Create("Coin", parent); });
  auto* holder = GameObject::Create("Holder");
  GameObject* coin = Templates::Instantiate("Coin", {1, 2, 3}, Quaternion::Identity(), &holder->GetTransform());
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->GetTransform().GetParent(), &holder->GetTransform());
  EXPECT_EQ(coin->GetTransform().GetPosition(), (Vector3{1, 2, 3}));
  Templates::Clear();
}

}  // namespace
