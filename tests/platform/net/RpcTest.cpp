/*
 * Checks who may send a remote call, where it runs and what its arguments look like on arrival.
 * Each remote method opens with NET_RPC, which receives the allowed senders, the targets, the
 * method and its arguments; when it returns true the body is skipped. The bodies only record what
 * reached them, so Calls lists the calls that really ran, and the captured log tells a refused or
 * dropped call from one that simply had no receiver.
 */
#include "platform/net/Rpc.h"

#include "NetTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/net/RpcSenderScope.h"

namespace nettest {
namespace {

class Caller : public net::NetworkBehaviour {
 public:
  std::vector<std::string> Calls;
  float LastAmount = 0;
  engine::Vector3 LastWhere;
  double LastDouble = 0;
  int Depth = 0;

  void RPC_Show(float amount, engine::Vector3 where, double extra, const std::string& text) {
    // Stands before any other statement, so a refused call changes no field. The values stored
    // below are the rounded ones, not those the caller passed.
    if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_Show, amount, where, extra, text)) return;
    LastAmount = amount;
    LastWhere = where;
    LastDouble = extra;
    Calls.push_back("Show " + text);
  }
  void RPC_HostOnly(int n) {
    if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_HostOnly, n)) return;
    Calls.push_back("HostOnly " + std::to_string(n));
  }
  void RPC_ToHost() {
    if (NET_RPC(net::RpcSources::All, net::RpcTargets::StateAuthority, RPC_ToHost)) return;
    Calls.push_back("ToHost");
  }
  void RPC_UpdateRange(float range) {
    if (NET_RPC(net::RpcSources::InputAuthority, net::RpcTargets::InputAuthority, RPC_UpdateRange, range)) return;
    Calls.push_back(fmt::format("Range {}", range));
  }
  void RPC_ToOwner() {
    if (NET_RPC(net::RpcSources::All, net::RpcTargets::InputAuthority, RPC_ToOwner)) return;
    Calls.push_back("ToOwner");
  }
  // Calls itself from its own body: every level is a call of its own.
  void RPC_Nested(int left) {
    if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_Nested, left)) return;
    Calls.push_back("Nested " + std::to_string(left));
    // Counts down and then calls a different remote method, so nesting is tested both within one
    // method and across two.
    if (left > 0)
      RPC_Nested(left - 1);
    else
      RPC_ToHost();
  }
};

class RpcTest : public NetFixture {
 protected:
  void SetUp() override {
    // Resets the engine first; the template and the runner of this test belong to the fresh one.
    NetFixture::SetUp();
    engine::Templates::Register("NetCaller", [](engine::Transform* parent) {
      auto* go = engine::GameObject::Create("NetCaller", parent);
      go->AddComponent<net::NetworkObject>();
      go->AddComponent<Caller>();
      return go;
    });
    runner = StartRunner();
  }
  Caller* SpawnCaller(net::PlayerRef inputAuthority) {
    // Needs the runner started in SetUp, as the result of Spawn is used without a check.
    return runner->Spawn("NetCaller", {}, engine::Quaternion::Identity(), inputAuthority)
        ->GetGameObject()
        .GetComponent<Caller>();
  }
  net::NetworkRunner* runner = nullptr;
};

TEST_F(RpcTest, RunsAtOnceOnTheCallerWithFloatArgumentsAsTheWireCarriesThem) {
  Caller* c = SpawnCaller(net::PlayerRef::None());
  c->RPC_Show(0.0005f, {1.2344f, -0.0005f, 2.5e-4f}, 3.14159, "hello");
  ASSERT_EQ(c->Calls, (std::vector<std::string>{"Show hello"}));
  EXPECT_FLOAT_EQ(c->LastAmount, 0.001f);
  // Each component is rounded on its own: 1.2344 to 1.234, -0.0005 away from zero to -0.001, and
  // 0.00025 down to 0.
  EXPECT_EQ(c->LastWhere, (engine::Vector3{1.234f, -0.001f, 0.0f}));
  // The double arrives rounded to thousandths with float precision, so the expected value is
  // 3.142f widened to double and not the literal 3.142.
  EXPECT_DOUBLE_EQ(c->LastDouble, static_cast<double>(3.142f));
  // An integer argument for a float parameter is converted first.
  c->RPC_Show(2, {}, 0, "int");
  EXPECT_FLOAT_EQ(c->LastAmount, 2.0f);
}

TEST_F(RpcTest, AnInputAuthorityOnlyCallFromAPeerWithoutInputAuthorityIsRefusedAndLogged) {
  Caller* bot = SpawnCaller(net::PlayerRef::None());
  Caller* owned = SpawnCaller(runner->LocalPlayer());
  engine::LogCapture log;
  // This peer is the host, but being the host does not grant input authority, and the bot was
  // spawned without any.
  bot->RPC_UpdateRange(2.5f);
  EXPECT_TRUE(bot->Calls.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Remote call RPC_UpdateRange on 'NetCaller' refused"));
  EXPECT_TRUE(log.Contains("allowed senders: InputAuthority"));

  log.Clear();
  owned->RPC_UpdateRange(2.5f);
  EXPECT_EQ(owned->Calls, (std::vector<std::string>{"Range 2.5"}));
  // An allowed call leaves no log entry at all, not even a warning.
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(RpcTest, TheSenderDecidesWhatMayBeSent) {
  Caller* c = SpawnCaller(runner->LocalPlayer());
  struct Case {
    const char* What;
    net::PlayerRef Sender;
    bool IsHost;
    std::vector<std::string> Runs;
  };
  // A peer that is neither host nor owner may send to all and to the host, nothing host-only or
  // owner-only; the host (this peer) may send everything it declares.
  for (const Case& k : {Case{"host", net::PlayerRef(1), true, {"HostOnly 1", "ToHost", "Range 1", "Show x"}},
                        Case{"other peer", net::PlayerRef(2), false, {"ToHost", "Show x"}},
                        Case{"owner, not host", net::PlayerRef(1), false, {"ToHost", "Range 1", "Show x"}}}) {
    c->Calls.clear();
    engine::LogCapture log;
    {
      // Pretends that the calls come from another peer until the block closes; the checks below
      // run after it has ended.
      net::RpcSenderScope sender(k.Sender, k.IsHost);
      c->RPC_HostOnly(1);
      c->RPC_ToHost();
      c->RPC_UpdateRange(1);
      // The same four calls are made for every sender. The object belongs to player 1, so player 1
      // may send the owner-only call even when not the host.
      c->RPC_Show(0, {}, 0, "x");
    }
    EXPECT_EQ(c->Calls, k.Runs) << k.What;
    // Each call either runs or is refused once: for the other peer 2 of 4 run, so 2 refusals are
    // expected, and for the host none.
    EXPECT_EQ(log.Count("refused"), static_cast<int>(4 - k.Runs.size())) << k.What;
  }
}

TEST_F(RpcTest, ACallToTheInputAuthorityRunsOnlyWhereThatAuthorityIs) {
  Caller* bot = SpawnCaller(net::PlayerRef::None());
  Caller* owned = SpawnCaller(runner->LocalPlayer());
  engine::LogCapture log;
  // Any sender is allowed, so the call is accepted; with no input authority set there is just no
  // peer to run it.
  bot->RPC_ToOwner();
  owned->RPC_ToOwner();
  EXPECT_TRUE(bot->Calls.empty());
  EXPECT_EQ(owned->Calls, (std::vector<std::string>{"ToOwner"}));
  EXPECT_TRUE(log.Entries().empty()) << "nobody to deliver to is not an error";
}

TEST_F(RpcTest, NestedCallsAreRoutedEachTime) {
  Caller* c = SpawnCaller(net::PlayerRef::None());
  c->RPC_Nested(2);
  // Each level is recorded once and in calling order, so no nested call is skipped or run twice
  // while an outer one is still in its body.
  EXPECT_EQ(c->Calls, (std::vector<std::string>{"Nested 2", "Nested 1", "Nested 0", "ToHost"}));
}

TEST_F(RpcTest, ACallOnAnObjectThatIsNotSpawnedIsDroppedAndLogged) {
  Caller* c = SpawnCaller(net::PlayerRef::None());
  runner->Despawn(c->Object());
  engine::LogCapture log;
  // This method accepts every sender, so only the missing spawn can stop it. The call is reported
  // as dropped, not as refused.
  c->RPC_ToHost();
  EXPECT_TRUE(c->Calls.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "dropped: the object is not spawned"));
}

}  // namespace
}  // namespace nettest
