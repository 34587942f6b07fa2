/*
 * Runs one ENet connection to a region's server as a state machine driven by Service.
 * ConnectToRegion picks or looks up a region and StartConnect opens the peer; the server's
 * challenge then leads to SignIn and its welcome to OnWelcome, after which lobby and room
 * operations are accepted. Events pass from HandleEvent to HandleMessage, which updates the flags
 * and room_ before listeners hear of it through Notify. A room operation is kept until answered,
 * so that a redirect can repeat it on another server. Finish resets the shared connection state
 * when a connection ends.
 */
#include "net/client/net_client.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/resources/assets.hpp"
#include "engine/storage/settings_store.hpp"
#include "net/client/device_identity.hpp"
#include "net/client/packet.hpp"
#include "net/proto/protocol_version.hpp"

namespace ef::net {
namespace {

wire::RoomOptions ToWire(const RoomOptions& options) {
  wire::RoomOptions out;
  // The wire field is unsigned: a negative maximum such as -1 is sent as 0 instead of 4294967295.
  out.set_max_players(static_cast<uint32_t>(std::max(0, options.maxPlayers)));
  out.set_visible(options.isVisible);
  out.set_open(options.isOpen);
  out.set_publish_user_ids(options.publishUserId);
  out.set_listed_to_expected(options.listedToExpectedOnly);
  return out;
}

template <typename Field>
void AddAll(Field* field, const std::vector<std::string>& values) {
  for (const auto& v : values) field->Add(std::string(v));
}

}  // namespace

NetClient::NetClient(ClientSettings settings) : settings_(std::move(settings)) {
  enet_initialize();
  // Regions given in the settings fill the list up front, so Regions never reads the file.
  if (!settings_.regions.empty()) regions_ = std::make_unique<RegionList>(RegionList{settings_.regions, ""});
}

NetClient::~NetClient() {
  // Waits for no acknowledgement and tells no listener. The peer is dealt with first because it
  // belongs to the host destroyed below.
  if (peer_) enet_peer_disconnect_now(peer_, 0);
  if (host_) {
    enet_host_flush(host_);
    enet_host_destroy(host_);
  }
}

const RegionList& NetClient::Regions() {
  // The list is kept even when loading reported an error, so the file is read once and the error
  // logged once.
  if (!regions_) {
    regions_ = std::make_unique<RegionList>(LoadRegionList(AssetRoot() / "config" / "regions.json"));
    if (!regions_->error.empty()) LogError("network: {}; only region \"local\" is offered", regions_->error);
  }
  return *regions_;
}

// The order of the tests matters, since several flags hold at once: a client in a room is also
// connected and welcomed, and a requested disconnect outranks both while the peer still exists.
// Picking comes first because there is no peer during it.
ClientState NetClient::State() const {
  if (picking_) return ClientState::PickingRegion;
  if (!peer_) return ClientState::Disconnected;
  if (requested_) return ClientState::Disconnecting;
  if (!connected_) return ClientState::Connecting;
  if (!welcomed_) return ClientState::Authenticating;
  if (inRoom_) return ClientState::InRoom;
  if (inLobby_) return ClientState::InLobby;
  return ClientState::ConnectedToMaster;
}

int NetClient::RoundTripMs() const {
  return peer_ && connected_ ? static_cast<int>(peer_->roundTripTime) : 0;
}

bool NetClient::ConnectToRegion(const std::string& region) {
  // Disconnected means neither a peer nor a running pick, so a second call while the regions are
  // being pinged is refused too.
  if (!Require(State() == ClientState::Disconnected, "connect", "already connected or connecting"))
    return false;
  if (!key_.Valid()) {
    DeviceIdentity device = LoadOrCreateDeviceIdentity(Settings::Store());
    // An error alone does not stop the connect: a key that could not be saved still signs in for
    // this run.
    if (!device.error.empty()) LogError("network: {}", device.error);
    key_ = device.key;
  }
  if (!Require(key_.Valid(), "connect", "the device has no key pair to sign in with")) return false;
  if (region != "auto") return StartConnect(region);
  if (!autoRegion_.empty()) return StartConnect(autoRegion_);
  Log("network: pinging {} regions", Regions().regions.size());
  // Returning true from here means only that pinging has begun; Service makes the actual
  // connection once the pinger is done.
  pinger_.Start(Regions().regions, settings_.pingsPerRegion, settings_.pingTimeoutMs);
  picking_ = true;
  return true;
}

bool NetClient::StartConnect(const std::string& code) {
  const net::Region* region = Regions().Find(code);
  if (!region) {
    LogError("network: region \"{}\" is not in the region list", code);
    // Listeners get this notice from inside the call, before it returns false.
    Notify([&](ClientListener& l) { l.OnDisconnected({DisconnectCause::NoRegion, wire::ERROR_NONE, code}); });
    return false;
  }
  ENetAddress address{};
  if (enet_address_set_host(&address, region->host.c_str()) != 0) {
    LogError("network: region \"{}\": host \"{}\" cannot be resolved", code, region->host);
    Finish({DisconnectCause::ServerUnreachable, wire::ERROR_NONE, "host cannot be resolved"});
    return false;
  }
  address.port = region->port;
  // The ENet host is created once, with a single peer slot and no bandwidth limits, and reused by
  // later connects. The protocol version travels as the connect request's data.
  if (!host_) host_ = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
  if (host_) peer_ = enet_host_connect(host_, &address, wire::kChannelCount, wire::kProtocolVersion);
  if (!peer_) {
    LogError("network: no socket for connecting to region \"{}\"", code);
    return false;
  }
  // The minimum never exceeds the maximum: a setting of 10000 gives 5000 and 10000 ms, one of 3000
  // gives 3000 for both. The 0 keeps ENet's default for the retry limit.
  enet_peer_timeout(peer_, 0, std::min<uint32_t>(settings_.peerTimeoutMs, 5000), settings_.peerTimeoutMs);
  region_ = code;
  const int wait = code == kLocalRegion ? settings_.localConnectTimeoutMs : settings_.connectTimeoutMs;
  deadline_ = Clock::now() + std::chrono::milliseconds(wait);
  Log("network: connecting to region \"{}\" at {}:{}", code, region->host, region->port);
  return true;
}

// During a pick there is no peer, so stopping the pinger ends the attempt at once and no notice
// follows. With a peer, Service must keep running: it delivers OnDisconnected when the peer has
// closed, or once the one-second deadline has passed.
void NetClient::Disconnect() {
  if (picking_) {
    pinger_.Stop();
    picking_ = false;
  }
  if (!peer_ || requested_) return;
  requested_ = true;
  enet_peer_disconnect(peer_, 0);
  deadline_ = Clock::now() + std::chrono::seconds(1);
}

void NetClient::Service() {
  if (picking_ && pinger_.Service()) {
    autoRegion_ = pinger_.Best();
    pinger_.Stop();
    picking_ = false;
    // The fallback is stored like a real pick, so later "auto" connects go straight to region
    // "local" as well.
    if (autoRegion_.empty()) autoRegion_ = kLocalRegion;
    Log("network: region \"{}\" picked", autoRegion_);
    StartConnect(autoRegion_);
  }
  if (!host_) return;
  ENetEvent event;
  while (host_ && enet_host_service(host_, &event, 0) > 0) HandleEvent(event);
  // Checked after the events, so an answer that is already waiting when a slow frame passes the
  // deadline still counts.
  CheckConnectDeadline();
  if (host_) enet_host_flush(host_);
}

void NetClient::CheckConnectDeadline() {
  // The deadline covers two waits: for the transport to connect and for a requested disconnect to
  // complete. A connected client that is not leaving is exempt.
  if (!peer_ || (connected_ && !requested_) || Clock::now() < deadline_) return;
  if (requested_) return Finish({DisconnectCause::ClientRequest, wire::ERROR_NONE, ""});
  if (redirecting_)
    return Finish({DisconnectCause::ServerUnreachable, wire::ERROR_NONE, "no answer from the room's server"});
  // The host has only one peer slot, so the unanswered peer must be released before StartConnect
  // can open another.
  enet_peer_reset(peer_);
  peer_ = nullptr;
  LocalServerStarter* local = settings_.embedLocalServer ? settings_.localServer.get() : nullptr;
  if (region_ == kLocalRegion && local && !local->Running()) {
    // Find cannot give null here: region_ is set only after StartConnect has found the same code
    // in the list.
    const std::string error = local->Start(*Regions().Find(kLocalRegion));
    if (error.empty())
      Log("network: nothing answered on this machine, serving region \"local\" in-process");
    else
      LogError("network: embedded server: {}", error);
    StartConnect(kLocalRegion);  // whether ours or another process's server now listens
    return;
  }
  Finish({DisconnectCause::ServerUnreachable, wire::ERROR_NONE, "no answer from region " + region_});
}

// Resets everything before the notice, so State is already Disconnected in OnDisconnected and a
// listener may connect again from there. Resetting a peer sends nothing to the server. region_ and
// autoRegion_ are kept.
void NetClient::Finish(DisconnectInfo info) {
  if (peer_) enet_peer_reset(peer_);
  peer_ = nullptr;
  connected_ = welcomed_ = inLobby_ = inRoom_ = requested_ = false;
  redirecting_ = rejoinLobby_ = quietLobby_ = false;
  roomOperation_.reset();
  room_.Clear();
  Log("network: disconnected ({}{}{})", ToString(info.cause), info.message.empty() ? "" : ": ", info.message);
  Notify([&](ClientListener& l) { l.OnDisconnected(info); });
}

void NetClient::HandleEvent(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      connected_ = true;  // signing in waits for the server's challenge
      break;
    case ENET_EVENT_TYPE_RECEIVE: {
      wire::ServerMessage message;
      if (message.ParseFromArray(event.packet->data, static_cast<int>(event.packet->dataLength)))
        HandleMessage(message);
      else
        LogError("network: region \"{}\" sent {} bytes that are not a server message", region_,
                 event.packet->dataLength);
      // ENet hands a received packet over to the caller, so it is freed whether or not it parsed.
      enet_packet_destroy(event.packet);
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      // ENet has already reset this peer, so the pointer is dropped before Finish would reset it
      // again.
      peer_ = nullptr;
      // Our own request wins over the server's reason, which wins over this default: lost when the
      // connection was up, unreachable when it never was.
      DisconnectInfo info{connected_ ? DisconnectCause::ConnectionLost : DisconnectCause::ServerUnreachable,
                          wire::ERROR_NONE, ""};
      if (requested_)
        info.cause = DisconnectCause::ClientRequest;
      else if (event.data != 0)  // the server's reason, when its message was lost
        info = {DisconnectCause::ClosedByServer, static_cast<ErrorCode>(event.data), "closed by the server"};
      Finish(info);
      break;
    }
    case ENET_EVENT_TYPE_NONE:
      break;
  }
}

void NetClient::HandleMessage(const wire::ServerMessage& m) {
  using M = wire::ServerMessage;
  switch (m.kind_case()) {
    case M::kClosing: {
      const DisconnectInfo info{DisconnectCause::ClosedByServer, m.closing().code(), m.closing().message()};
      if (info.code != wire::SERVER_SHUTDOWN)
        LogError("network: region \"{}\" closed the connection: {} ({})", region_,
                 wire::ErrorCode_Name(info.code), info.message);
      // Nothing more will come: end at once rather than wait for the transport to notice.
      enet_peer_disconnect_now(peer_, 0);
      peer_ = nullptr;
      Finish(info);
      break;
    }
    case M::kSignInChallenge:
      SignIn(m.sign_in_challenge());
      break;
    case M::kWelcome:
      OnWelcome();
      break;
    case M::kLobbyJoined:
      inLobby_ = true;
      // The exchange reads and clears the flag in one step: the join repeated after a redirect is
      // silent, and later ones are announced.
      if (!std::exchange(quietLobby_, false)) Notify([](ClientListener& l) { l.OnJoinedLobby(); });
      break;
    case M::kRedirect:
      FollowRedirect(m.redirect());
      break;
    case M::kRoomList: {
      std::vector<RoomInfo> rooms;
      for (const auto& r : m.room_list().rooms()) rooms.push_back(FromWire(r));
      Notify([&](ClientListener& l) { l.OnRoomListUpdate(rooms); });
      break;
    }
    case M::kRoomJoined:
      // The flags and the room are settled first, so both notices already see InRoom as true. A
      // created room gives OnCreatedRoom and then OnJoinedRoom.
      RoomOperationAnswered();
      inLobby_ = false;
      inRoom_ = true;
      room_.Joined(m.room_joined());
      if (m.room_joined().created()) Notify([](ClientListener& l) { l.OnCreatedRoom(); });
      Notify([](ClientListener& l) { l.OnJoinedRoom(); });
      break;
    case M::kOperationFailed:
      HandleFailure(m.operation_failed());
      break;
    case M::kRoomLeft:
      inRoom_ = false;
      room_.Clear();
      Notify([](ClientListener& l) { l.OnLeftRoom(); });
      // Back on the master server, as after connecting: the game joins the lobby again from here.
      Notify([](ClientListener& l) { l.OnConnectedToMaster(); });
      break;
    case M::kPlayerEntered: {
      const Player player = room_.Add(m.player_entered().player());
      Notify([&](ClientListener& l) { l.OnPlayerEnteredRoom(player); });
      break;
    }
    case M::kPlayerLeft: {
      const Player player = room_.Remove(m.player_left().player());
      Notify([&](ClientListener& l) { l.OnPlayerLeftRoom(player); });
      break;
    }
    case M::kHostChanged: {
      room_.SetHost(m.host_changed().host_actor());
      // Without a host to name there is no notice. The copy keeps listeners independent of the
      // pointer that Host returned.
      if (const Player* host = room_.Host()) {
        const Player copy = *host;
        Notify([&](ClientListener& l) { l.OnMasterClientSwitched(copy); });
      }
      break;
    }
    case M::kRoomVisibility:
      room_.SetVisible(m.room_visibility().visible());
      break;
    case M::kFriendList: {
      std::vector<FriendInfo> friends;
      for (const auto& f : m.friend_list().friends()) friends.push_back(FromWire(f));
      Notify([&](ClientListener& l) { l.OnFriendListUpdate(friends); });
      break;
    }
    case M::kCall:
      Notify([&](ClientListener& l) { l.OnCall(m.call()); });
      break;
    case M::kMovement:
      Notify([&](ClientListener& l) { l.OnMovement(m.movement()); });
      break;
    case M::kInstantiate:
      Notify([&](ClientListener& l) { l.OnInstantiate(m.instantiate()); });
      break;
    case M::kDestroy:
      Notify([&](ClientListener& l) { l.OnDestroy(m.destroy()); });
      break;
    case M::kStream:
      Notify([&](ClientListener& l) { l.OnStream(m.stream()); });
      break;
    case M::kLevelLoaded:
      // Recorded before the notice, so a listener that asks for RoomLevel from OnLevelLoaded gets
      // the new name.
      room_.SetLevel(m.level_loaded().name());
      Notify([&](ClientListener& l) { l.OnLevelLoaded(m.level_loaded().name()); });
      break;
    case M::kPong:
    // A message whose kind this client does not know parses with no kind set, and is ignored
    // instead of ending the connection.
    case M::KIND_NOT_SET:
      break;
  }
}

void NetClient::SignIn(const wire::SignInChallenge& challenge) {
  // A challenge after the welcome, or one whose nonce has the wrong length, is not signed. The
  // connection ends through Disconnect, so listeners see ClientRequest as the cause.
  if (welcomed_ || challenge.nonce().size() != wire::kSignInNonceBytes) {
    LogError("network: region \"{}\" sent a sign-in challenge that cannot be answered", region_);
    return Disconnect();
  }
  wire::ClientMessage message;
  auto* auth = message.mutable_authenticate();
  auth->set_protocol(wire::kProtocolVersion);
  auth->set_user_id(key_.UserId());
  auth->set_nickname(nickname_);
  auth->set_public_key(key_.PublicKey());
  // Signs with the region named in the challenge, not with region_, which holds the code this
  // client asked for.
  auth->set_signature(key_.Sign(challenge.nonce(), challenge.region()));
  Send(message);
}

void NetClient::OnWelcome() {
  welcomed_ = true;
  // Only a welcome outside a redirect is announced; after a redirect the listeners have already
  // had OnConnectedToMaster.
  if (!std::exchange(redirecting_, false)) return Notify([](ClientListener& l) { l.OnConnectedToMaster(); });
  // The player never left the service: the lobby and the question carry over.
  if (std::exchange(rejoinLobby_, false)) {
    wire::ClientMessage lobby;
    lobby.mutable_join_lobby();
    // Set only if the join was queued; otherwise the flag would linger and swallow the notice of a
    // later lobby join.
    quietLobby_ = Send(lobby);
  }
  // Uses Send directly, because SendRoomOperation would set redirects_ back to 0 and so defeat the
  // limit in FollowRedirect.
  if (roomOperation_) Send(*roomOperation_, 0, "ask the room's server");
}

bool NetClient::SendRoomOperation(const wire::ClientMessage& message, const char* what) {
  // Nothing is stored unless the message was queued, so a failed send leaves an earlier pending
  // operation as it was.
  if (!Send(message, 0, what)) return false;
  roomOperation_ = message;
  // Remembered apart from the message, because FollowRedirect may rewrite a random join into a
  // join by name.
  randomJoin_ = message.has_join_random_room();
  redirects_ = 0;
  return true;
}

// Leaves randomJoin_ alone: HandleFailure still reads it after this call to choose the notice.
void NetClient::RoomOperationAnswered() {
  roomOperation_.reset();
  redirects_ = 0;
}

// Moves the client to the server that has the room. The pending operation survives the change of
// connection, and OnWelcome sends it again once the new server has accepted the sign-in.
void NetClient::FollowRedirect(const wire::Redirect& redirect) {
  // Servers of one region that send each other a client back and forth must not keep it busy forever.
  constexpr int kMaxRedirects = 4;
  ENetAddress address{};
  // No host: the same server address, another port (a worker of the node we reached).
  const bool resolvable = redirect.host().empty()
                              ? peer_ != nullptr
                              : enet_address_set_host(&address, redirect.host().c_str()) == 0;
  if (redirect.host().empty() && peer_) address.host = peer_->address.host;
  // The cast can wrap, 70000 becoming 4464, but the range check below rejects such a port before
  // the address is used.
  address.port = static_cast<uint16_t>(redirect.port());
  // The count is raised before it is compared, so four redirects of one operation are followed and
  // the fifth fails.
  if (!roomOperation_ || ++redirects_ > kMaxRedirects || !resolvable || redirect.port() == 0 ||
      redirect.port() > 65535) {
    LogError("network: region \"{}\" sent a redirect to {}:{} that cannot be followed", region_,
             redirect.host(), redirect.port());
    // Builds the failure a server would have sent, so the game gets its ordinary notice and stays
    // on the present connection. The operation must be read before RoomOperationAnswered clears
    // it. A join-or-create is reported as a JOIN.
    wire::OperationFailed failed;
    failed.set_operation(randomJoin_ ? wire::OperationFailed::JOIN_RANDOM
                         : roomOperation_ && roomOperation_->has_create_room() ? wire::OperationFailed::CREATE
                                                                               : wire::OperationFailed::JOIN);
    failed.set_code(wire::SERVER_ERROR);
    failed.set_message("the room's server cannot be reached");
    RoomOperationAnswered();
    return HandleFailure(failed);
  }
  // The room has been chosen by now, so the next server is asked for it by name and does not
  // choose again.
  if (roomOperation_->has_join_random_room()) {
    roomOperation_ = wire::ClientMessage{};
    roomOperation_->mutable_join_room()->set_name(redirect.room());
  }
  Log("network: room \"{}\" is served at {}:{}; following", redirect.room(), redirect.host(),
      redirect.port());
  // Must be read before inLobby_ is cleared below; OnWelcome uses it to join the lobby again.
  rejoinLobby_ = inLobby_;
  // Frees the host's only peer slot at once for the new connection. ENet raises no disconnect
  // event for this call, so Finish does not run and the pending operation is kept.
  enet_peer_disconnect_now(peer_, 0);
  peer_ = enet_host_connect(host_, &address, wire::kChannelCount, wire::kProtocolVersion);
  connected_ = welcomed_ = inLobby_ = false;
  if (!peer_)
    return Finish({DisconnectCause::ServerUnreachable, wire::ERROR_NONE, "no socket for the redirect"});
  enet_peer_timeout(peer_, 0, std::min<uint32_t>(settings_.peerTimeoutMs, 5000), settings_.peerTimeoutMs);
  // Silences the coming welcome, and makes a missed deadline end the connection instead of trying
  // the embedded server.
  redirecting_ = true;
  deadline_ = Clock::now() + std::chrono::milliseconds(settings_.connectTimeoutMs);
}

void NetClient::HandleFailure(const wire::OperationFailed& f) {
  const ErrorCode code = f.code();
  const std::string& text = f.message();
  // Cleared before the notice: a listener may start another room operation from its handler, and
  // clearing afterwards would wipe that one.
  if (f.operation() == wire::OperationFailed::JOIN || f.operation() == wire::OperationFailed::CREATE ||
      f.operation() == wire::OperationFailed::JOIN_RANDOM)
    RoomOperationAnswered();
  switch (f.operation()) {
    case wire::OperationFailed::JOIN:
      // After a redirect the server was asked for a join by name and refuses a JOIN, but the game
      // called JoinRandomRoom and gets the notice that belongs to it.
      if (randomJoin_) return Notify([&](ClientListener& l) { l.OnJoinRandomFailed(code, text); });
      return Notify([&](ClientListener& l) { l.OnJoinRoomFailed(code, text); });
    case wire::OperationFailed::JOIN_RANDOM:
      return Notify([&](ClientListener& l) { l.OnJoinRandomFailed(code, text); });
    case wire::OperationFailed::CREATE:
      return Notify([&](ClientListener& l) { l.OnCreateRoomFailed(code, text); });
    default:
      LogError("network: {} refused: {} ({})", wire::OperationFailed::Operation_Name(f.operation()),
               wire::ErrorCode_Name(code), text);
      return Notify([&](ClientListener& l) { l.OnOperationFailed(f.operation(), code, text); });
  }
}

// Hands the condition back so that callers can chain it with &&: when it is false the reason is
// logged and the send after it does not run.
bool NetClient::Require(bool condition, const char* operation, const char* state) {
  if (!condition) LogError("network: cannot {}: {}", operation, state);
  return condition;
}

// True means that the packet was queued, not that it arrived. With an empty what, a failure is
// returned without being logged, as for the sign-in and movement samples. Nothing is sent any more
// once a disconnect has been requested.
bool NetClient::Send(const wire::ClientMessage& message, uint8_t channel, const char* what) {
  if (!peer_ || !connected_ || requested_) {
    if (*what) LogError("network: cannot {}: not connected", what);
    return false;
  }
  const std::string bytes = message.SerializeAsString();
  // A packet without the reliable flag is not sent again when lost, and ENet drops it when it
  // arrives after a newer one on its channel.
  const uint32_t flags = channel == wire::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
  if (SendPacket(peer_, channel, bytes, flags)) return true;
  if (*what) LogError("network: cannot {}: the connection refused {} bytes", what, bytes.size());
  return false;
}

bool NetClient::JoinLobby() {
  wire::ClientMessage m;
  m.mutable_join_lobby();
  return Require(welcomed_ && !inRoom_, "join the lobby", "not connected, or in a room") &&
         Send(m, 0, "join");
}

// True means only that the request was queued. The outcome comes later, as OnCreatedRoom and
// OnJoinedRoom or as OnCreateRoomFailed.
bool NetClient::CreateRoom(const std::string& name, const RoomOptions& options,
                           const std::vector<std::string>& expectedUsers) {
  wire::ClientMessage m;
  m.mutable_create_room()->set_name(name);
  *m.mutable_create_room()->mutable_options() = ToWire(options);
  AddAll(m.mutable_create_room()->mutable_expected_users(), expectedUsers);
  return Require(welcomed_ && !inRoom_, "create a room", "not connected, or in a room") &&
         SendRoomOperation(m, "create a room");
}

bool NetClient::JoinRoom(const std::string& name, const std::vector<std::string>& expectedUsers) {
  wire::ClientMessage m;
  m.mutable_join_room()->set_name(name);
  AddAll(m.mutable_join_room()->mutable_expected_users(), expectedUsers);
  return Require(welcomed_ && !inRoom_, "join a room", "not connected, or in a room") &&
         SendRoomOperation(m, "join a room");
}

// On success OnJoinedRoom comes in both cases; an OnCreatedRoom before it tells that the room was
// made and not found.
bool NetClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options,
                                 const std::vector<std::string>& expectedUsers) {
  wire::ClientMessage m;
  m.mutable_join_or_create_room()->set_name(name);
  *m.mutable_join_or_create_room()->mutable_options() = ToWire(options);
  AddAll(m.mutable_join_or_create_room()->mutable_expected_users(), expectedUsers);
  return Require(welcomed_ && !inRoom_, "join or create a room", "not connected, or in a room") &&
         SendRoomOperation(m, "join or create a room");
}

bool NetClient::JoinRandomRoom() {
  wire::ClientMessage m;
  m.mutable_join_random_room();
  return Require(welcomed_ && !inRoom_, "join a random room", "not connected, or in a room") &&
         SendRoomOperation(m, "join a random room");
}

// inRoom_ stays true until the server confirms, so room traffic can still be sent and received in
// the meantime.
bool NetClient::LeaveRoom(bool becomeInactive) {
  wire::ClientMessage m;
  m.mutable_leave_room()->set_become_inactive(becomeInactive);
  return Require(inRoom_, "leave the room", "not in a room") && Send(m, 0, "leave the room");
}

// The local room state is not touched here; it changes when the server's own visibility message
// arrives.
bool NetClient::SetRoomVisible(bool visible) {
  wire::ClientMessage m;
  m.mutable_set_room_visible()->set_visible(visible);
  return Require(inRoom_, "set the room's visibility", "not in a room") &&
         Send(m, 0, "set the room's visibility");
}

bool NetClient::FindFriends(const std::vector<std::string>& userIds) {
  wire::ClientMessage m;
  AddAll(m.mutable_find_friends()->mutable_user_ids(), userIds);
  // Being in a room is no obstacle here, unlike for the lobby and the operations that enter a
  // room.
  return Require(welcomed_, "look up friends", "not connected") && Send(m, 0, "look up friends");
}

bool NetClient::SendInRoom(const wire::ClientMessage& message, const char* what) {
  return Require(inRoom_, what, "not in a room") && Send(message, wire::kReliableChannel, what);
}

bool NetClient::SendCall(const wire::Call& call) {
  wire::ClientMessage m;
  *m.mutable_call() = call;
  return SendInRoom(m, "send a call");
}

bool NetClient::SendInstantiate(const wire::Instantiate& instantiate) {
  wire::ClientMessage m;
  *m.mutable_instantiate() = instantiate;
  return SendInRoom(m, "instantiate over the network");
}

bool NetClient::SendDestroy(const wire::Destroy& destroy) {
  wire::ClientMessage m;
  *m.mutable_destroy() = destroy;
  return SendInRoom(m, "destroy over the network");
}

bool NetClient::SendStream(const wire::Stream& stream) {
  wire::ClientMessage m;
  *m.mutable_stream() = stream;
  return SendInRoom(m, "send a stream");
}

bool NetClient::SendLoadLevel(const std::string& name) {
  wire::ClientMessage m;
  m.mutable_load_level()->set_name(name);
  if (!SendInRoom(m, "record a level load")) return false;
  // The sender's own RoomLevel changes as soon as the message is queued, without waiting for the
  // server.
  room_.SetLevel(name);
  return true;
}

// Queued packets otherwise wait for the next Service, which matters before work that holds up the
// main loop.
void NetClient::Flush() {
  if (host_) enet_host_flush(host_);
}

bool NetClient::SendMovement(const wire::Movement& movement) {
  if (!inRoom_) return false;  // samples between rooms are worth nothing
  wire::ClientMessage m;
  *m.mutable_movement() = movement;
  return Send(m, wire::kMovementChannel);
}

// The pointer is not owned, so a listener must be removed before it is destroyed. Adding one twice
// has no effect.
void NetClient::AddListener(ClientListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void NetClient::RemoveListener(ClientListener* listener) {
  // Blanking instead of erasing keeps the positions of a Notify round in progress valid; the end
  // of a round sweeps the blanks.
  std::replace(listeners_.begin(), listeners_.end(), listener, static_cast<ClientListener*>(nullptr));
}

void NetClient::Notify(const std::function<void(ClientListener&)>& notice) {
  // A listener may remove itself or another from its handler: removed ones are
  // blanked and swept after the round, never called once removed.
  const size_t count = listeners_.size();
  // Listeners added during the round lie beyond count and hear the next notice first. Indexes stay
  // usable when such an addition moves the vector's storage, and the second bound holds when a
  // nested Notify has swept the list shorter.
  for (size_t i = 0; i < count && i < listeners_.size(); ++i)
    if (listeners_[i]) notice(*listeners_[i]);
  std::erase(listeners_, nullptr);
}

}  // namespace ef::net
