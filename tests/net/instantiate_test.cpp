/*
 * Follows networked objects across several devices in one match: who sees them, who may destroy
 * them, what stays when a member leaves, and which names are accepted. Each Device has its own
 * engine and scene, so the same object is a different GameObject on each, and calls that depend on
 * the device go through its Run. Settle waits for something that should happen; a fixed number of
 * frames gives something that should not happen the time to show.
 */
#include "engine/core/engine.hpp"
#include "net/client/network_identity.hpp"
#include "tests/net/objects_fixture.hpp"

namespace ef::net::test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(ObjectsTest, AnInstantiatedObjectIsSeenByBothAndByALateJoinerAndDestroyedByItsOwnerOnly) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  // Cat's device exists from the start but joins later, once the object has been made.
  Device* cat = AddDevice(3, "Cat", "a");
  JoinMatch(ada);
  JoinMatch(bob);
  GameObject* made = bob->Run([&] { return bob->Scene().Instantiate("Net/Diamond", Vec3{1, 2, 0}, "Gem"); });
  ASSERT_NE(made, nullptr);
  NetworkIdentity* mine = made->GetComponent<NetworkIdentity>();
  const int viewId = mine->viewId;
  // Dividing by 1000 gives back the creator's actor number: 2001 / 1000 is 2.
  EXPECT_EQ(viewId / 1000, bob->Actor()) << "ids come from the creator's range";
  EXPECT_TRUE(bob->Run([&] { return mine->IsMine(); }));
  // Name and view id together, so a copy under another id would not match.
  const Lines one{"Gem@" + std::to_string(viewId)};
  ASSERT_TRUE(Settle([&] { return Networked(ada, "Net/Diamond") == one; }));

  GameObject* copy = ada->Find("Gem");
  EXPECT_EQ(copy->transform().Position().xy(), (Vec2{1, 2}));
  EXPECT_FALSE(ada->Run([&] { return copy->GetComponent<NetworkIdentity>()->IsMine(); }));
  EXPECT_EQ(ada->Run([&] { return copy->GetComponent<NetworkIdentity>()->OwnerActor(); }), bob->Actor());

  JoinMatch(cat);
  ASSERT_TRUE(Settle([&] { return Networked(cat, "Net/Diamond") == one; }));

  // Only the owner destroys it through the service.
  EXPECT_FALSE(ada->Run([&] { return ada->Scene().Destroy(copy); }));
  // A refused destroy leaves nothing to wait for, so these frames give a wrongly sent one time to
  // arrive.
  Frames(20);
  EXPECT_EQ(Networked(ada, "Net/Diamond"), one);
  EXPECT_EQ(Networked(bob, "Net/Diamond"), one);
  EXPECT_TRUE(bob->Run([&] { return bob->Scene().Destroy(made); }));
  ASSERT_TRUE(Settle([&] {
    return Networked(ada, "Net/Diamond").empty() && Networked(cat, "Net/Diamond").empty() &&
           Networked(bob, "Net/Diamond").empty();
  }));
  // Nor does a destroyed object come back for a later joiner.
  Leave(cat);
  JoinMatch(cat);
  Frames(20);
  EXPECT_EQ(Networked(cat, "Net/Diamond"), Lines{});
}

TEST_F(ObjectsTest, ALeaversObjectsAndBufferedCallsGoWithIt) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  Device* cat = AddDevice(3, "Cat", "a");
  JoinMatch(ada);
  JoinMatch(bob);
  // Bob leaves two traces: an object with a buffered call on it, and a buffered call on
  // Controller, a scene object that outlasts him. Both have to go with him.
  bob->Run([&] {
    GameObject* gem = bob->Scene().Instantiate("Net/Diamond", Vec3{}, "BobsGem");
    gem->GetComponent<NetworkIdentity>()->Rpc("flip", RpcTarget::All, {}, true);
    bob->Find("Controller")
        ->GetComponent<NetworkIdentity>()
        ->Rpc("DestroyNetwork", RpcTarget::Others, {1, std::string("bob")}, true);
  });
  // Ada does much the same and stays, which shows that the clean-up takes the leaver's things and
  // not everyone's.
  ada->Run([&] {
    ada->Scene().Instantiate("Net/Diamond", Vec3{}, "AdasGem");
    ada->Find("Controller")
        ->GetComponent<NetworkIdentity>()
        ->Rpc("DestroyNetwork", RpcTarget::Others, {2, std::string("ada")}, true);
  });
  // Bob's object and call must have reached Ada before he leaves, or their absence later would
  // prove nothing.
  ASSERT_TRUE(
      Settle([&] { return Networked(ada, "Net/Diamond").size() == 2 && Heard(ada, "BobsGem").size() == 1; }));

  Leave(bob);
  ASSERT_TRUE(Settle([&] { return Networked(ada, "Net/Diamond").size() == 1; }));
  EXPECT_EQ(ada->Find("BobsGem"), nullptr);
  JoinMatch(cat);
  ASSERT_TRUE(Settle([&] { return Networked(cat, "Net/Diamond").size() == 1; }));
  // Cat already has one object; a leftover of Bob's could still come after it.
  Frames(20);
  EXPECT_NE(cat->Find("AdasGem"), nullptr);
  EXPECT_EQ(cat->Find("BobsGem"), nullptr);
  EXPECT_EQ(Heard(cat, "Controller"), Lines{"DestroyNetwork:2:ada"})
      << "the leaver's buffered calls are gone";
}

TEST_F(ObjectsTest, WhenTheHostLeavesTheNextMemberControlsTheSceneObjects) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  JoinMatch(ada);
  JoinMatch(bob);
  // Asks the device itself, as each one decides by its own view of the room.
  auto controls = [](Device* d) {
    return d->Run([&] { return d->Find("Chooser")->GetComponent<NetworkIdentity>()->IsMine(); });
  };
  EXPECT_TRUE(controls(ada));
  EXPECT_FALSE(controls(bob));
  // Bob's writes to the host's stream go nowhere.
  bob->Find("Chooser")->GetComponent<StreamProbe>()->indice = 5;
  // Time enough for Bob's value to reach Ada if it were sent.
  FramesFor(300);
  EXPECT_EQ(ada->Find("Chooser")->GetComponent<StreamProbe>()->indice, 0);

  Leave(ada);
  // Bob has to be host before he writes, as a write by someone else is not passed on.
  ASSERT_TRUE(Settle([&] { return bob->Client().IsHost(); }));
  EXPECT_TRUE(controls(bob));
  bob->Find("Chooser")->GetComponent<StreamProbe>()->indice = 5;
  // Cat joins after the handover, so the 5 she sees can't come from Ada.
  Device* cat = AddDevice(3, "Cat", "a");
  JoinMatch(cat);
  EXPECT_FALSE(controls(cat));
  ASSERT_TRUE(Settle([&] { return cat->Find("Chooser")->GetComponent<StreamProbe>()->indice == 5; }))
      << "the new host writes the scene object's stream";
}

TEST_F(ObjectsTest, OnlyCatalogueNamesAreInstantiatedOrLoaded) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  JoinMatch(ada);
  JoinMatch(bob);
  // What this device asks for itself.
  EXPECT_EQ(ada->Run([&] { return ada->Scene().Instantiate("../templates/Net/Diamond", Vec3{}); }), nullptr);
  // The template is a real one here, and the slash in the object name is what gets it refused.
  EXPECT_EQ(ada->Run([&] { return ada->Scene().Instantiate("Net/Diamond", Vec3{}, "a/b"); }), nullptr);
  EXPECT_FALSE(ada->Run([&] { return ada->Scene().LoadLevel("../scenes/b"); }));
  // What another device's message names, as a server that let it through would deliver it.
  logLines.clear();
  // Bob's handlers are called directly, past the server, so the client's own check of the names is
  // what is tested.
  bob->Run([&] {
    wire::Instantiate m;
    // Id, count and owner fit together, with the id the second in Ada's range, so the template
    // name is the one thing wrong.
    m.set_view_id(static_cast<uint32_t>(ada->Actor()) * wire::kViewsPerActor + 1);
    m.set_view_count(1);
    // Resolved as a path this would lead to the real Net/Diamond, so it has to be refused for its
    // form and not because nothing is found.
    m.set_template_name("Net/../Net/Diamond");
    m.set_owner(ada->Actor());
    bob->Scene().OnInstantiate(m);
    bob->Scene().OnLevelLoaded("../scenes/b");
  });
  Frames(20);
  EXPECT_EQ(Networked(bob, "Net/../Net/Diamond"), Lines{});
  EXPECT_EQ(bob->Run([] { return Engine::Instance().ActiveSceneName(); }), "a");
  // The log shows that the name check dropped the message, and not some other failure.
  EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
    return l.find("dropped: not a template name") != std::string::npos;
  }));
  EXPECT_EQ(Networked(ada, "Net/Diamond"), Lines{});
}

}  // namespace
}  // namespace ef::net::test
