#include "engine/core/engine.hpp"
#include "net/client/network_identity.hpp"
#include "tests/net/objects_fixture.hpp"

namespace ef::net::test {
namespace {

using Lines = std::vector<std::string>;

std::string SceneOf(Device* d) {
  return d->Run([] { return Engine::Instance().ActiveSceneName(); });
}

TEST_F(ObjectsTest, MembersFollowTheHostsLevelAndGetWhatWasSentWhileTheyLoaded) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  Device* cat = AddDevice(3, "Cat", "a");
  JoinMatch(ada);
  JoinMatch(bob);
  // Buffered in level "a": it ends with that level.
  ada->Run([&] {
    ada->Find("Controller")->GetComponent<NetworkIdentity>()->Rpc("flip", RpcTarget::Others, {}, true);
  });
  ASSERT_TRUE(Settle([&] { return Heard(bob, "Controller") == Lines{"flip"}; }));

  // Calls sent right after the load, before the new scene exists anywhere but
  // on paper: both reach the objects of "b", on view 7 (only in "b") and view 1.
  ada->Run([&] {
    ASSERT_TRUE(ada->Scene().LoadLevel("b"));
    ada->Scene().Rpc(7, "DestroyNetwork", RpcTarget::Others, {7, std::string("b")}, false);
    ada->Scene().Rpc(1, "DestroyNetwork", RpcTarget::Others, {1, std::string("b")}, true);
  });
  ASSERT_TRUE(Settle([&] { return SceneOf(bob) == "b" && Heard(bob, "OnlyInB").size() == 1; }));
  Frames(10);
  EXPECT_EQ(SceneOf(ada), "b");
  EXPECT_EQ(Heard(bob, "OnlyInB"), Lines{"DestroyNetwork:7:b"});
  EXPECT_EQ(Heard(bob, "Controller"), Lines{"DestroyNetwork:1:b"});
  EXPECT_EQ(bob->Client().RoomLevel(), "b");

  // A member who comes later loads the room's level and only gets what that level buffered.
  JoinMatch(cat);
  ASSERT_TRUE(Settle([&] { return SceneOf(cat) == "b" && !Heard(cat, "Controller").empty(); }));
  Frames(10);
  EXPECT_EQ(Heard(cat, "Controller"), Lines{"DestroyNetwork:1:b"});

  // Only the host records levels: another member's load stays its own.
  bob->Run([&] { bob->Scene().LoadLevel("a"); });
  ASSERT_TRUE(Settle([&] { return SceneOf(bob) == "a"; }));
  Frames(20);
  EXPECT_EQ(SceneOf(ada), "b");
  EXPECT_EQ(SceneOf(cat), "b");
}

TEST_F(ObjectsTest, ARestartThatEveryDeviceReloadsEndsWithOneSetOfDiamonds) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  JoinMatch(ada);
  JoinMatch(bob);
  ada->Run([&] { ada->Scene().LoadLevel("level"); });
  ASSERT_TRUE(Settle([&] { return Networked(bob, "Net/Diamond").size() == 2; }));
  const Lines first = Networked(ada, "Net/Diamond");
  EXPECT_EQ(Networked(bob, "Net/Diamond"), first);

  Lines before = first;
  int loads = 1;
  // Restarting is the host's button; twice, so that the second starts from a restarted level.
  for (int restart = 1; restart <= 2; ++restart) {
    // The restart call runs on both devices, and each reloads the level itself.
    ada->Run([&] { ada->Scene().Rpc(1, "RestartLevelNetwork", RpcTarget::All, {}, false); });
    ASSERT_TRUE(Settle([&] {
      const Lines now = Networked(ada, "Net/Diamond");
      return now.size() == 2 && now != before && Networked(bob, "Net/Diamond") == now;
    })) << "restart "
        << restart;
    Frames(60);
    const Lines diamonds = Networked(ada, "Net/Diamond");
    EXPECT_EQ(diamonds.size(), 2u);
    EXPECT_EQ(Networked(bob, "Net/Diamond"), diamonds) << "restart " << restart;
    EXPECT_EQ(SceneOf(bob), "level");
    ++loads;
    EXPECT_EQ(DiamondSpawner::Loads(ada), loads);
    EXPECT_EQ(DiamondSpawner::Loads(bob), loads)
        << "the member reloads once, and does not follow the host again";
    before = diamonds;
  }
  // The member's own restart call is not sent: it would reload its device alone.
  EXPECT_FALSE(
      bob->Run([&] { return bob->Scene().Rpc(1, "RestartLevelNetwork", RpcTarget::All, {}, false); }));
  Frames(60);
  EXPECT_EQ(DiamondSpawner::Loads(ada), loads);
  EXPECT_EQ(DiamondSpawner::Loads(bob), loads);
  EXPECT_EQ(Networked(ada, "Net/Diamond"), before);
  // And a member who comes now sees that one set too.
  Device* cat = AddDevice(3, "Cat", "a");
  JoinMatch(cat);
  ASSERT_TRUE(Settle([&] { return Networked(cat, "Net/Diamond").size() == 2; }));
  Frames(20);
  EXPECT_EQ(Networked(cat, "Net/Diamond"), Networked(ada, "Net/Diamond"));
}

}  // namespace
}  // namespace ef::net::test
