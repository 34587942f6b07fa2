#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "net/client/body_2d_synchroniser.hpp"
#include "net/client/is_online.hpp"
#include "net/client/network_identity.hpp"
#include "net/client/online_mode.hpp"
#include "net/client/transform_synchroniser.hpp"
#include "tests/net/objects_fixture.hpp"

namespace ef::net::test {
namespace {

float Distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(ObjectsTest, TheOwnersMovementReachesTheOtherCopyAndItConverges) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  JoinMatch(ada);
  JoinMatch(bob);
  GameObject* hero = ada->Run([&] { return ada->Scene().Instantiate("Net/Hero", Vec3{0, 5, 0}, "HeroAda"); });
  ASSERT_TRUE(Settle([&] { return bob->Find("HeroAda") != nullptr; }));
  GameObject* copy = bob->Find("HeroAda");
  // The owner holds its hero still in the air, as the online hold does, and walks it along.
  ada->Run([&] {
    auto* body = hero->GetComponent<Rigidbody2D>();
    body->SetKinematic(true);
    body->SetGravityScale(0);
  });
  // About a second of walking, frame by frame in real time as in play.
  // How far the copy gets while the owner is still walking; loose, since a loaded
  // machine may deliver the samples late.
  float whileWalking = 0;
  for (int step = 0; step < 60; ++step) {
    ada->Run([&] {
      hero->transform().SetPosition(Vec3{step * 0.05f, 5, 0});
      hero->GetComponent<Rigidbody2D>()->SetVelocity(Vec2{step < 59 ? 3.f : 0.f, 0});
    });
    FramesFor(1);
    if (step < 59) whileWalking = std::max(whileWalking, copy->transform().Position().x);
  }
  EXPECT_GT(whileWalking, 0.3f) << "the copy follows while the owner walks";
  EXPECT_LT(whileWalking, 59 * 0.05f) << "and does not run ahead of it";
  auto* body = copy->GetComponent<Rigidbody2D>();
  // Settled means the last sample is in: the copy can pass the stop on its way there
  // while it still moves at the owner's old speed.
  ASSERT_TRUE(Settle([&] {
    return Distance(hero->transform().Position(), copy->transform().Position()) < 0.01f &&
           body->velocity.x == 0;
  })) << "the copy ends where the owner stopped, at x "
      << hero->transform().Position().x << ", not at " << copy->transform().Position().x << " moving at "
      << body->velocity.x;
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->gravityScale, 0);
  EXPECT_EQ(body->velocity.x, 0);
  // The copy does not send: the owner's hero stays where the owner put it.
  bob->Run([&] { copy->transform().SetPosition(Vec3{-4, 0, 0}); });
  Frames(20);
  EXPECT_NEAR(hero->transform().Position().x, 59 * 0.05f, 1e-4);
}

TEST_F(ObjectsTest, InLocalModeIsOnlineLeavesAnOrdinaryObject) {
  Device* ada = AddDevice(1, "Ada", "a");
  for (bool online : {true, false}) {
    OnlineMode::SetQuery([online] { return online; });
    GameObject* hero = ada->Run([] { return InstantiateTemplate("Net/Hero"); });
    ada->Frame();
    EXPECT_EQ(hero->GetComponent<NetworkIdentity>() != nullptr, online);
    EXPECT_EQ(hero->GetComponent<TransformSynchroniser>() != nullptr, online);
    EXPECT_EQ(hero->GetComponent<Body2DSynchroniser>() != nullptr, online);
    EXPECT_NE(hero->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(hero->GetComponent<IsOnline>()->enabled(), online);
  }
}

}  // namespace
}  // namespace ef::net::test

namespace ef::net::test {
namespace {

TEST(TransformSynchroniser, GlidesToEachSampleOverOneIntervalAndSnapsOverLongJumps) {
  Engine engine;
  GameObject* copy = engine.CreateObject("Copy");
  auto* sync = copy->AddComponent<TransformSynchroniser>();
  struct Step {
    double at;
    bool receive;
    Vec2 sample;
    uint32_t sequence;
    float expectX;
  } steps[] = {
      {0.00, true, {1, 0}, 1, 0.0f},   // starts where it is
      {0.05, false, {}, 0, 0.5f},      // halfway through the interval
      {0.10, false, {}, 0, 1.0f},      // there
      {0.20, false, {}, 0, 1.0f},      // and stays
      {0.20, true, {0, 0}, 1, 1.0f},   // an older sample is ignored
      {0.20, true, {9, 0}, 2, 9.0f},   // farther than teleportDistance: taken at once
      {0.25, true, {10, 0}, 4, 9.0f},  // newer, glides again
      {0.30, false, {}, 0, 9.5f},     {0.30, true, {-5, 0}, 3, 9.5f},  // out of order: ignored
  };
  for (const Step& s : steps) {
    Time::unscaledTime = s.at;
    if (s.receive) sync->Receive(s.sample, s.sequence, 0.1f);
    sync->Update();
    EXPECT_NEAR(copy->transform().Position().x, s.expectX, 1e-4) << "at " << s.at;
  }
}

}  // namespace
}  // namespace ef::net::test
