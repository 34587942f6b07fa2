/*
 * Checks what the server accepts as a sign-in. The server sends a challenge with a nonce and a
 * region, the client answers with user id, public key and signature, and the server replies with a
 * welcome or a closing that carries a code. Raw peers let the tests send answers a real client
 * would not, and AnswerOf reduces what came back to one outcome. The other tests look at the bytes
 * on the wire, the budget for new user ids and the protocol version.
 */
#include "net/proto/sign_in.hpp"

#include <fmt/format.h>

#include <cctype>
#include <functional>

#include "net/proto/protocol_version.hpp"
#include "tests/net/net_fixture.hpp"
#include "tests/net/udp_tap.hpp"

namespace ef::net::test {
namespace {

// Signs any bytes with test device n's key, as a device could sign the wrong thing.
std::string SignRaw(int n, const std::string& message) {
  // The seed yields the same key pair each time, so this signs with the very key behind Key(n). It
  // signs the message as given, without the context that Key(n).Sign adds.
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES], secretKey[crypto_sign_SECRETKEYBYTES];
  const std::string seed = Key(n).Seed();
  crypto_sign_seed_keypair(publicKey, secretKey, wire::Bytes(seed));
  // Libsodium writes straight into the string, so it needs its full size beforehand. The nullptr
  // below declines the length output.
  std::string signature(crypto_sign_BYTES, '\0');
  crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, wire::Bytes(message),
                       message.size(), secretKey);
  return signature;
}

// What the server answered a raw peer's sign-in: ERROR_NONE for a welcome, else the closing code.
struct Outcome {
  // Tells silence from a welcome, since the code is ERROR_NONE for both.
  bool answered = false;
  ErrorCode code = wire::ERROR_NONE;
};

// The first welcome or closing decides, and other messages such as the challenge are skipped. Wait
// for `answered` before reading the code.
Outcome AnswerOf(const RawPeer& raw) {
  for (const auto& m : raw.messages) {
    if (m.has_welcome()) return {true, wire::ERROR_NONE};
    if (m.has_closing()) return {true, m.closing().code()};
  }
  return {};
}

TEST_F(NetTest, OnlyTheKeyOfAUserIdSigningThisConnectionsNonceSignsIn) {
  // A sign-in that was accepted once, to be replayed on a later connection.
  RawPeer* first = Raw();
  ASSERT_TRUE(Until([&] { return first->Challenge(); }));
  const wire::ClientMessage accepted = SignInAnswer(Key(1), *first->Challenge(), "Ada");
  first->Send(accepted);
  ASSERT_TRUE(Until([&] { return AnswerOf(*first).answered; }));
  ASSERT_EQ(AnswerOf(*first).code, wire::ERROR_NONE);
  // A connection that stays open, unsigned, whose nonce another peer tries to answer.
  RawPeer* bystander = Raw();
  ASSERT_TRUE(Until([&] { return bystander->Challenge(); }));
  const wire::SignInChallenge others = *bystander->Challenge();

  using Auth = wire::Authenticate;
  // Each case starts from an answer that would sign in as key 1 and bends it, so the refusal comes
  // from the change.
  struct Case {
    const char* name;
    std::function<void(Auth&, const wire::SignInChallenge&)> change;  // of a well-behaved answer as key 1
    ErrorCode refusal;                                                // ERROR_NONE: signed in
  } cases[] = {
      {"the key of the id signs this nonce", [](Auth&, const auto&) {}, wire::ERROR_NONE},
      {"a forged signature",
       [](Auth& a, const auto&) {
         std::string forged = a.signature();
         // Flipping one bit keeps the length right, so it is the signature check that has to
         // refuse it.
         forged[7] = static_cast<char>(forged[7] ^ 0x01);
         a.set_signature(forged);
       },
       wire::INVALID_SIGNATURE},
      {"another key's signature under this id's key",
       [](Auth& a, const auto& c) { a.set_signature(Key(2).Sign(c.nonce(), c.region())); },
       wire::INVALID_SIGNATURE},
      {"another device's public key, rightly signed, for this id",
       [](Auth& a, const auto& c) {
         // This signature does verify under the key sent with it. What refuses it is that the key
         // does not belong to the user id.
         a.set_public_key(Key(2).PublicKey());
         a.set_signature(Key(2).Sign(c.nonce(), c.region()));
       },
       wire::USER_ID_MISMATCH},
      {"the id of a key the device does not hold", [](Auth& a, const auto&) { a.set_user_id(UserId(3)); },
       wire::USER_ID_MISMATCH},
      {"the signature that signed in an earlier connection",
       [&](Auth& a, const auto&) { a = accepted.authenticate(); }, wire::INVALID_SIGNATURE},
      {"a signature of another connection's nonce",
       [&](Auth& a, const auto&) { a.set_signature(Key(1).Sign(others.nonce(), others.region())); },
       wire::INVALID_SIGNATURE},
      {"a signature for another region",
       [](Auth& a, const auto& c) { a.set_signature(Key(1).Sign(c.nonce(), "eu")); },
       wire::INVALID_SIGNATURE},
      {"the bare nonce signed, without the sign-in context",
       [](Auth& a, const auto& c) { a.set_signature(SignRaw(1, c.nonce() + c.region())); },
       wire::INVALID_SIGNATURE},
      {"a public key cut short", [](Auth& a, const auto&) { a.set_public_key(a.public_key().substr(0, 31)); },
       wire::INVALID_SIGNATURE},
      {"no signature", [](Auth& a, const auto&) { a.clear_signature(); }, wire::INVALID_SIGNATURE},
      {"an id that is not 64 hex", [](Auth& a, const auto&) { a.set_user_id("ABC"); }, wire::INVALID_USER_ID},
      {"the id in upper-case hex",
       [](Auth& a, const auto&) {
         std::string upper = a.user_id();
         // The value of the id is unchanged, but the upper-case form is refused as malformed and
         // not as a mismatch. The inner cast is there because toupper is undefined for negative
         // char values.
         for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         a.set_user_id(upper);
       },
       wire::INVALID_USER_ID},
  };
  for (const Case& c : cases) {
    // A new connection for each case brings a new nonce, and a refusal has closed the one before.
    RawPeer* raw = Raw();
    ASSERT_TRUE(Until([&] { return raw->Challenge(); })) << c.name;
    wire::ClientMessage answer = SignInAnswer(Key(1), *raw->Challenge(), "Ada");
    // The change comes after signing, so an altered field is not covered by a new signature unless
    // the case signs again itself.
    c.change(*answer.mutable_authenticate(), *raw->Challenge());
    raw->Send(answer);
    ASSERT_TRUE(Until([&] { return AnswerOf(*raw).answered; })) << c.name;
    EXPECT_EQ(AnswerOf(*raw).code, c.refusal) << c.name << ": " << wire::ErrorCode_Name(AnswerOf(*raw).code);
  }
}

TEST_F(NetTest, TheSecretKeyNeverLeavesTheDevice) {
  UdpTap tap(port);
  ASSERT_EQ(tap.error, "");
  const wire::SignInKey key = Key(5);
  TestClient eve(tap.Port(), key, "Eve");
  // The client is connected to the tap, so nothing passes between it and the server unless each
  // poll pumps the relay and then services the client.
  auto until = [&](const std::function<bool()>& done) {
    return Until([&] {
      tap.Pump();
      eve.client.Service();
      return done();
    });
  };
  ASSERT_TRUE(eve.client.ConnectToRegion("test"));
  ASSERT_TRUE(until([&] { return eve.seen.Saw("ConnectedToMaster"); }));
  eve.client.JoinLobby();
  ASSERT_TRUE(until([&] { return eve.seen.Saw("JoinedLobby"); }));

  // What crossed the wire carries the sign-in (so the look would find the key if it were there)...
  EXPECT_NE(tap.toServer.find(key.PublicKey()), std::string::npos);
  EXPECT_NE(tap.toServer.find(key.UserId()), std::string::npos);
  // ...and nothing of the secret key, raw or in hex.
  const std::string seed = key.Seed();
  // The halves are there because the copy runs datagrams together. A seed cut after byte 10 would
  // not be found whole, but its bytes from 16 on would.
  for (const std::string& secret : {seed, seed.substr(0, 16), seed.substr(16), wire::ToHex(seed)}) {
    EXPECT_EQ(tap.toServer.find(secret), std::string::npos);
    EXPECT_EQ(tap.toClient.find(secret), std::string::npos);
  }
  eve.client.Disconnect();
  EXPECT_TRUE(until([&] { return eve.seen.Saw("Disconnected"); }));
}

TEST_F(NetTest, NewUserIdsPerAddressAreBoundedWhileKnownOnesSignIn) {
  // The limit reaches the server through Start, so it has to be stopped first. The port is read
  // again before anyone connects.
  server.Stop();
  config.limits.newIdentitiesPerAddressPerHour = 2;
  ASSERT_EQ(server.Start(config), "");
  port = server.Ports().front();

  TestClient* ada = Connected(1, "Ada");
  Connected(2, "Bob");
  // Ada and Bob have used up the budget of 2. This player is made with Client and connected by
  // hand, because here the connection is meant to fail.
  TestClient* third = Client(3, "Cy");
  ASSERT_TRUE(third->client.ConnectToRegion("test"));
  ASSERT_TRUE(Until([&] { return third->seen.Saw("Disconnected"); }));
  EXPECT_EQ(third->seen.disconnect.cause, DisconnectCause::ClosedByServer);
  EXPECT_EQ(third->seen.disconnect.code, wire::TOO_MANY_NEW_IDENTITIES);
  EXPECT_FALSE(third->seen.Saw("ConnectedToMaster"));

  // A player the server knows is not counted again.
  ada->client.Disconnect();
  ASSERT_TRUE(Until([&] { return ada->seen.Saw("Disconnected"); }));
  // The budget is still spent, so this sign-in works only because the id is already known.
  TestClient* again = Connected(1, "Ada");
  EXPECT_TRUE(again->client.IsConnectedAndReady());
  // Nor is another address held to this one's budget.
  RawPeer* elsewhere = Raw(wire::kProtocolVersion, "127.0.0.2");
  ASSERT_TRUE(Until([&] { return elsewhere->Challenge(); }));
  // Key 3 is the one just refused. It signs in from the other address, so the refusal was not held
  // against the id.
  elsewhere->Send(SignInAnswer(Key(3), *elsewhere->Challenge(), "Cy"));
  ASSERT_TRUE(Until([&] { return AnswerOf(*elsewhere).answered; }));
  EXPECT_EQ(AnswerOf(*elsewhere).code, wire::ERROR_NONE);
}

TEST_F(NetTest, AnOlderOrNewerClientIsToldBothVersions) {
  struct Case {
    const char* name;
    uint32_t connectVersion, signInVersion;  // the refused one is the sign-in's
  } cases[] = {
      {"an old client", wire::kProtocolVersion - 1, wire::kProtocolVersion - 1},
      {"a newer client", wire::kProtocolVersion + 1, wire::kProtocolVersion + 1},
      {"an old sign-in after a current connect", wire::kProtocolVersion, wire::kProtocolVersion - 1},
  };
  for (const Case& c : cases) {
    RawPeer* raw = Raw(c.connectVersion);
    ASSERT_TRUE(Until([&] { return raw->Challenge() || raw->disconnected; })) << c.name;
    // A peer with a wrong connect version may be closed before any challenge comes, and then there
    // is nothing to answer.
    if (raw->Challenge()) {
      wire::ClientMessage answer = SignInAnswer(Key(1), *raw->Challenge(), "Ada");
      answer.mutable_authenticate()->set_protocol(c.signInVersion);
      raw->Send(answer);
    }
    ASSERT_TRUE(Until([&] { return raw->disconnected; })) << c.name;
    ASSERT_TRUE(AnswerOf(*raw).answered) << c.name;
    // The wait for the disconnect comes first, so the closing is the last message and back() finds
    // it.
    const wire::Closing& closing = raw->messages.back().closing();
    EXPECT_EQ(closing.code(), wire::PROTOCOL_MISMATCH) << c.name;
    EXPECT_EQ(closing.server_protocol(), wire::kProtocolVersion) << c.name;
    // The text names the client's version first: with a server at N, the old client reads
    // "protocol N-1, the server speaks N".
    EXPECT_EQ(closing.message(),
              fmt::format("protocol {}, the server speaks {}", c.signInVersion, wire::kProtocolVersion))
        << c.name;
  }
}

}  // namespace
}  // namespace ef::net::test
