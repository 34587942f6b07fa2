/*
 * Checks how remote calls and streamed state travel between devices in one match. Each test adds
 * devices, lets them join, makes calls inside Run on the sending device, and advances frames with
 * Settle until the other side has what is expected. A probe on each device keeps the calls it ran
 * as text, with the arguments after colons, so order and duplicates show in a plain comparison.
 */
#include "game/online/room_protocol.hpp"
#include "tests/net/objects_fixture.hpp"

namespace ef::net::test {
namespace {

using Lines = std::vector<std::string>;

// Gives null when the device has no object at that path; the tests use it for objects they expect
// to be there.
NetworkIdentity* View(Device* device, const std::string& path) {
  GameObject* object = device->Find(path);
  return object ? object->GetComponent<NetworkIdentity>() : nullptr;
}

TEST_F(ObjectsTest, ACallToAllRunsAtOnceHereAndOnceThereAndToOthersOnlyThere) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  JoinMatch(ada);
  JoinMatch(bob);

  ada->Run([&] { View(ada, "Controller")->Rpc("flip", RpcTarget::All); });
  // Checked before any frame is advanced, so the call can't have come back from the server.
  EXPECT_EQ(Heard(ada, "Controller"), Lines{"flip"}) << "the sender runs a call to all at once";
  ASSERT_TRUE(Settle([&] { return Heard(bob, "Controller").size() == 1; }));
  bob->Run([&] { View(bob, "Controller")->Rpc("DestroyNetwork", RpcTarget::Others, {7, std::string("x")}); });
  ASSERT_TRUE(Settle([&] { return Heard(ada, "Controller").size() == 2; }));
  // Extra frames give a repeated or echoed call time to turn up before the exact lists are
  // compared.
  Frames(10);

  EXPECT_EQ(Heard(ada, "Controller"), (Lines{"flip", "DestroyNetwork:7:x"}));
  EXPECT_EQ(Heard(bob, "Controller"), Lines{"flip"}) << "a call to the others does not run on the sender";
  EXPECT_EQ(Probe(bob, "Controller")->senders, std::vector<int>{ada->Actor()});
  // A call run locally records the sender's own actor number, so Ada sees herself for flip and
  // then Bob.
  EXPECT_EQ(Probe(ada, "Controller")->senders, (std::vector<int>{ada->Actor(), bob->Actor()}));
}

TEST_F(ObjectsTest, ACallThatFitsNoHandlerIsDroppedWithItsReason) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  JoinMatch(ada);
  JoinMatch(bob);
  struct Case {
    const char* what;
    std::string method;
    std::vector<Value> args;
    const char* logged;  // on the receiver
  } cases[] = {
      {"no such operation", "Win", {true}, "no component there has that operation"},
      {"an argument of another kind",
       "DestroyNetwork",
       {true, std::string("x")},
       "DestroyNetwork argument 1 must be int, got bool"},
      {"too few arguments", "PunCharacterChosen", {}, "PunCharacterChosen takes 1 argument(s), got 0"},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that an earlier reason can't satisfy this one.
    logLines.clear();
    ada->Run([&] { View(ada, "Controller")->Rpc(c.method, RpcTarget::Others, c.args); });
    ASSERT_TRUE(Settle([&] {
      return std::any_of(logLines.begin(), logLines.end(),
                         [&](const std::string& l) { return l.find(c.logged) != std::string::npos; });
    })) << c.what;
  }
  // A value the wire cannot carry is refused before it leaves.
  logLines.clear();
  const bool sent = ada->Run([&] {
    return View(ada, "Controller")->Rpc("DestroyNetwork", RpcTarget::All, {1.5f, 2});
  });
  // The target was All, but a refused call doesn't run on the sender either: Ada's list is still
  // empty at the end.
  EXPECT_FALSE(sent);
  ASSERT_FALSE(logLines.empty());
  EXPECT_NE(logLines.back().find("a float value cannot travel"), std::string::npos) << logLines.back();

  // Nothing ran, and the devices still talk.
  ada->Run([&] { Send(*View(ada, "Controller"), calls::PunCharacterChosen, "Fire"); });
  ASSERT_TRUE(Settle([&] { return !Heard(bob, "Controller").empty(); }));
  // This one line is the whole list, so none of the mismatched calls above ran on Bob's side.
  EXPECT_EQ(Heard(bob, "Controller"), Lines{"PunCharacterChosen:Fire"});
  EXPECT_TRUE(Heard(ada, "Controller").empty());
}

TEST_F(ObjectsTest, BufferedCallsReachALateJoinerInOrderBeforeAnythingNewer) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  Device* cat = AddDevice(3, "Cat", "a");
  JoinMatch(ada);
  JoinMatch(bob);
  ada->Run([&] {
    NetworkIdentity& controller = *View(ada, "Controller");
    // The host picks an element twice: the receiver gets the complement of the last choice.
    Send(controller, calls::PunCharacterChosen, "Water");
    Send(controller, calls::PunCharacterChosen, "Fire");
    Send(controller, calls::IsReadyMasterNetwork, true);
  });
  bob->Run([&] { Send(*View(bob, "Controller"), calls::IsReadyAnotherPlayerNetwork, true); });
  // Ada's two are her own IsReadyMasterNetwork, run at once, and Bob's call; her
  // PunCharacterChosen calls go only to others. Waiting for Bob's call means it was relayed before
  // Cat joins.
  ASSERT_TRUE(Settle([&] { return Heard(ada, "Controller").size() == 2; }));

  JoinMatch(cat);
  ada->Run([&] { View(ada, "Controller")->Rpc("flip", RpcTarget::Others); });
  // Three buffered calls and the new flip make four. Bob's IsReadyAnotherPlayerNetwork isn't among
  // them, as it isn't kept for late joiners.
  ASSERT_TRUE(Settle([&] { return Heard(cat, "Controller").size() == 4; }));
  Frames(10);
  EXPECT_EQ(Heard(cat, "Controller"),
            (Lines{"PunCharacterChosen:Water", "PunCharacterChosen:Fire", "IsReadyMasterNetwork:1", "flip"}));
  // Bob's own call to all ran at once, before the host's arrived.
  EXPECT_EQ(Heard(bob, "Controller"), (Lines{"IsReadyAnotherPlayerNetwork:1", "PunCharacterChosen:Water",
                                             "PunCharacterChosen:Fire", "IsReadyMasterNetwork:1", "flip"}));
}

TEST_F(ObjectsTest, TheOwnersStreamIsReadInOrderAndOnlyTheOwnerWritesIt) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  JoinMatch(ada);
  JoinMatch(bob);
  auto chooser = [](Device* d) { return d->Find("Chooser")->GetComponent<StreamProbe>(); };
  for (int i = 1; i <= 3; ++i) {
    chooser(ada)->levelName = "lv0" + std::to_string(i);
    chooser(ada)->indice = i;
    // Each value must arrive before the next is written; otherwise a newer one could replace it
    // before it was ever sent.
    ASSERT_TRUE(Settle([&] { return !chooser(bob)->reads.empty() && chooser(bob)->indice == i; }));
  }
  // The reader's own changes go nowhere: it is not the owner.
  chooser(bob)->levelName = "mine";
  FramesFor(300);
  // The owner never reads its own stream, and Bob's "mine" didn't come back to it.
  EXPECT_EQ(chooser(ada)->reads, Lines{});
  std::vector<std::string> distinct;
  // The same value may be read several times in a row. Only neighbouring repeats are merged, so
  // lv01, lv02, lv01 would stay three entries and fail.
  for (const auto& r : chooser(bob)->reads)
    if (distinct.empty() || distinct.back() != r) distinct.push_back(r);
  EXPECT_EQ(distinct, (Lines{"lv01:1", "lv02:2", "lv03:3"})) << "each change once, in the order written";
}

}  // namespace
}  // namespace ef::net::test
