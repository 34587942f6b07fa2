/*
 * Shares rooms, sessions and node endpoints between servers through Redis, on top of the in-memory
 * copy in LocalDirectory. Workers write through to Redis first and then to the local copy, all
 * over one locked connection. A second connection belongs to the pump thread, which applies the
 * room changes and kicks that other nodes publish and renews this node's keys on a timer. Open has
 * to connect, subscribe, load the rooms and start that thread, in this order; the destructor stops
 * the thread before it withdraws the keys. The identity store at the end borrows the same command
 * connection.
 */
#include "net/server/redis_directory.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace ef::net {
namespace {

using nlohmann::json;

// Clears a session's key, or sets it to a new value, only while it still
// names that session: a newer sign-in elsewhere is never undone.
constexpr const char* kIfSession = R"(
local v = redis.call('GET', KEYS[1])
if v and string.sub(v, 1, #ARGV[1]) == ARGV[1] then
  if ARGV[2] == '' then return redis.call('DEL', KEYS[1]) end
  return redis.call('SET', KEYS[1], ARGV[2], 'EX', ARGV[3])
end
return 0)";

// The trailing tab closes the peer number, so the script's prefix test cannot take peer 12 for
// peer 123. It also lets SetRoomOf append the room name directly.
std::string SessionText(const SessionRef& s) {
  return fmt::format("{}\t{}\t{}\t", s.at.node, s.at.worker, s.peer);
}

// "node\tworker\tpeer\troom" back into its parts; false when it is not one.
bool ParseSession(const std::string& text, SessionRef& session, std::string& room) {
  const size_t a = text.find('\t'), b = text.find('\t', a + 1), c = text.find('\t', b + 1);
  if (a == std::string::npos || b == std::string::npos || c == std::string::npos) return false;
  // stoul and stoull throw on text that is no number or does not fit. The room is whatever follows
  // the third tab, and is empty for a session in no room.
  try {
    session.at.node = text.substr(0, a);
    session.at.worker = static_cast<uint32_t>(std::stoul(text.substr(a + 1, b - a - 1)));
    session.peer = std::stoull(text.substr(b + 1, c - b - 1));
  } catch (const std::exception&) {
    return false;
  }
  room = text.substr(c + 1);
  return true;
}

// The field names are the format between nodes: FromJson reads the same ones, and those it fetches
// with at() must be present or the whole record is dropped.
json ToJson(const RoomRecord& r) {
  return json{{"name", r.name},
              {"node", r.at.node},
              {"worker", r.at.worker},
              {"players", r.entry.player_count()},
              {"max", r.entry.max_players()},
              {"open", r.entry.open()},
              {"locked", r.entry.locked()},
              {"visible", r.visible},
              {"listedToExpected", r.listedToExpected},
              {"creator", r.entry.creator_user_id()},
              {"inMatch", r.inMatch},
              {"knows", r.knows},
              {"order", r.order}};
}

// What another node wrote; nullopt when it is not a room record.
std::optional<RoomRecord> FromJson(const std::string& text) {
  try {
    const json j = json::parse(text);
    RoomRecord r;
    r.name = j.at("name").get<std::string>();
    r.at = WorkerRef{j.at("node").get<std::string>(), j.at("worker").get<uint32_t>()};
    r.entry.set_name(r.name);
    r.entry.set_player_count(j.at("players").get<uint32_t>());
    r.entry.set_max_players(j.at("max").get<uint32_t>());
    r.entry.set_open(j.at("open").get<bool>());
    r.entry.set_locked(j.at("locked").get<bool>());
    r.visible = j.at("visible").get<bool>();
    // Absent from what a node of an older build writes.
    r.listedToExpected = j.value("listedToExpected", false);
    r.entry.set_creator_user_id(j.value("creator", std::string()));
    r.inMatch = j.value("inMatch", false);
    r.knows = j.at("knows").get<std::vector<std::string>>();
    r.order = j.at("order").get<uint64_t>();
    return r;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// prefix_ is built from region_, so region_ has to stay declared before it. The expiry is held to
// at least one second, because Redis refuses an expiry of zero.
RedisDirectory::RedisDirectory(std::string node, std::string region, double expirySeconds)
    : LocalDirectory(std::move(node)),
      region_(std::move(region)),
      prefix_("ef:" + region_ + ":"),
      expirySeconds_(std::max(1.0, expirySeconds)) {}

RedisDirectory::~RedisDirectory() {
  // The thread exists only after a successful Open; without it there is nothing to withdraw.
  // Joining comes before the deletes, or a last heartbeat could write the node's key again after
  // it was removed.
  if (!pump_.joinable()) return;
  stop_ = true;
  pump_.join();
  // A node that stops cleanly leaves at once rather than at its expiry.
  std::vector<std::vector<std::string>> leave{{"DEL", Key("node", Node())}};
  for (const auto& name : LocalRoomNames()) {
    leave.push_back({"DEL", Key("room", name)});
    leave.push_back({"SREM", prefix_ + "rooms", name});
  }
  for (const auto& id : LocalUserIds()) leave.push_back({"DEL", Key("user", id)});
  std::lock_guard lock(linkMutex_);
  link_.Pipeline(leave);
}

// With region "eu", the room "lab" gets the key "ef:eu:room:lab", so regions can share one Redis
// server without their names meeting.
std::string RedisDirectory::Key(const std::string& kind, const std::string& name) const {
  return prefix_ + kind + ":" + name;
}

std::string RedisDirectory::Expiry() const {
  // EX takes whole seconds; rounding up turns 2.5 into 3, so a key never lives shorter than
  // configured.
  return fmt::format("{}", static_cast<int>(std::ceil(expirySeconds_)));
}

// Workers and the pump share this connection; the lock spans the request and its reply so that no
// thread reads another's answer. The mutex is not recursive, so this must not be called while
// linkMutex_ is held.
RedisValue RedisDirectory::Command(const std::vector<std::string>& args) {
  std::lock_guard lock(linkMutex_);
  return link_.Command(args);
}

// Uses a connection of its own, since Redis limits what a subscribed connection may send. The
// address comes from link_, which must have been connected before.
std::string RedisDirectory::Subscribe() {
  if (auto error = subscriber_.Connect(link_.Address()); !error.empty()) return error;
  const RedisValue reply = subscriber_.Command({"SUBSCRIBE", prefix_ + "lobby", Key("kick", Node())});
  if (reply.Failed()) return "redis at " + link_.Address() + ": subscribe: " + reply.text;
  subscriber_.ReadPushed(0);  // the second subscription's confirmation
  return "";
}

std::string RedisDirectory::Open(const std::string& address) {
  if (auto error = link_.Connect(address); !error.empty()) return error;
  const RedisValue pong = link_.Command({"PING"});
  if (pong.Failed()) return fmt::format("redis at {}: {}", address, pong.text);
  // Subscribing comes before the rooms are read: a change published during the loop below is
  // delivered to the subscriber and applied once the pump runs. The other way round, a change
  // between the two steps would be missed.
  if (auto error = Subscribe(); !error.empty()) return error;
  // The rooms the other nodes hold now; what changes later comes by subscription.
  const RedisValue names = link_.Command({"SMEMBERS", prefix_ + "rooms"});
  for (const RedisValue& name : names.items) {
    const RedisValue text = link_.Command({"GET", Key("room", name.text)});
    // The set of names does not expire as the room keys do, so it can still list rooms of a node
    // that died. Such names are taken out here.
    if (text.kind != RedisValue::Kind::Text) {
      link_.Command({"SREM", prefix_ + "rooms", name.text});
      continue;
    }
    if (auto room = FromJson(text.text); room && room->at.node != Node()) LocalDirectory::UpdateRoom(*room);
  }
  WriteNode();
  // Started last, because subscriber_ has no lock: from here on the pump thread alone uses it.
  pump_ = std::thread([this] { Pump(); });
  Log("server event=directory redis={} node={} expiry_s={:g}", address, Node(), expirySeconds_);
  return "";
}

void RedisDirectory::AddWorker(uint32_t worker, const std::vector<Endpoint>& endpoints) {
  LocalDirectory::AddWorker(worker, endpoints);
  // Before Open there is no connection to write to; the endpoints wait in the local copy until
  // Open calls WriteNode.
  if (pump_.joinable()) WriteNode();
}

void RedisDirectory::WriteNode() {
  json workers = json::array();
  // The position in the outer array is the worker's number, so a worker without endpoints still
  // gets an empty array to keep the later ones in place.
  for (uint32_t w = 0; w < LocalWorkers(); ++w) {
    json ports = json::array();
    for (const Endpoint& e : LocalDirectory::EndpointsOf({Node(), w}))
      ports.push_back({{"host", e.host}, {"port", e.port}});
    workers.push_back(ports);
  }
  Command({"SET", Key("node", Node()), workers.dump(), "EX", Expiry()});
}

std::vector<Endpoint> RedisDirectory::EndpointsOf(const WorkerRef& worker) {
  if (worker.node == Node()) return LocalDirectory::EndpointsOf(worker);
  {
    std::lock_guard lock(nodesMutex_);
    auto it = nodes_.find(worker.node);
    // Another node's endpoints are reused for one second, which spares Redis a read per lookup. A
    // worker number beyond the list gives no endpoints rather than an error.
    if (it != nodes_.end() && Clock::now() - it->second.readAt < std::chrono::seconds(1))
      return worker.worker < it->second.workers.size() ? it->second.workers[worker.worker]
                                                       : std::vector<Endpoint>{};
  }
  // Read without holding nodesMutex_, so a slow reply does not hold up lookups of other nodes. Two
  // threads may both read the same node; the later one's result stays.
  const RedisValue text = Command({"GET", Key("node", worker.node)});
  KnownNode known{{}, Clock::now()};
  if (text.kind == RedisValue::Kind::Text) {
    try {
      for (const json& ports : json::parse(text.text)) {
        known.workers.emplace_back();
        for (const json& e : ports)
          known.workers.back().push_back({e.at("host").get<std::string>(), e.at("port").get<uint16_t>()});
      }
    } catch (const json::exception& e) {
      LogError("server event=directory-bad-node node={} reason=\"{}\"", worker.node, e.what());
    }
  }
  std::lock_guard lock(nodesMutex_);
  // A missing or unreadable key is remembered as well, so a node that has gone is asked for at
  // most about once a second by successive calls.
  nodes_[worker.node] = known;
  return worker.worker < known.workers.size() ? known.workers[worker.worker] : std::vector<Endpoint>{};
}

// Sends the full record even for a room that is gone, because the receiver runs every lobby
// message through FromJson first.
void RedisDirectory::Publish(const RoomRecord& room, bool gone) {
  json message = ToJson(room);
  message["gone"] = gone;
  Command({"PUBLISH", prefix_ + "lobby", message.dump()});
}

bool RedisDirectory::ClaimRoom(const RoomRecord& room) {
  // NX makes the claim atomic across the region: of two nodes creating the same name, one gets OK
  // and the other nil. A failed command also counts as not claimed, and nothing is listed or
  // published then.
  const RedisValue claimed =
      Command({"SET", Key("room", room.name), ToJson(room).dump(), "NX", "EX", Expiry()});
  if (claimed.kind != RedisValue::Kind::Text) return false;
  Command({"SADD", prefix_ + "rooms", room.name});
  Publish(room, false);
  LocalDirectory::UpdateRoom(room);
  return true;
}

void RedisDirectory::UpdateRoom(const RoomRecord& room) {
  // Without NX this replaces the stored record, and the new EX starts its expiry afresh.
  Command({"SET", Key("room", room.name), ToJson(room).dump(), "EX", Expiry()});
  Publish(room, false);
  LocalDirectory::UpdateRoom(room);
}

void RedisDirectory::ReleaseRoom(const std::string& name) {
  // The record to publish comes from the local copy, so that copy has to be dropped last.
  if (auto room = LocalDirectory::FindRoom(name)) Publish(*room, true);
  Command({"DEL", Key("room", name)});
  Command({"SREM", prefix_ + "rooms", name});
  LocalDirectory::ReleaseRoom(name);
}

std::optional<RoomRecord> RedisDirectory::FindRoom(const std::string& name) {
  if (auto room = LocalDirectory::FindRoom(name)) return room;
  // Just created elsewhere, its news still on the way.
  const RedisValue text = Command({"GET", Key("room", name)});
  if (text.kind != RedisValue::Kind::Text) return std::nullopt;
  return FromJson(text.text);
}

std::optional<SessionRef> RedisDirectory::SignIn(const std::string& userId, const SessionRef& session) {
  // The GET option returns the old value in the same step as the write, so when two nodes sign in
  // the same user at once, the later one sees the earlier session. The new value names no room
  // yet.
  const RedisValue earlier =
      Command({"SET", Key("user", userId), SessionText(session), "EX", Expiry(), "GET"});
  LocalDirectory::SignIn(userId, session);
  SessionRef previous;
  std::string room;
  if (earlier.kind != RedisValue::Kind::Text || !ParseSession(earlier.text, previous, room))
    return std::nullopt;
  // A session on another node is told through that node's kick channel. For one on this node
  // nothing is published; the caller learns of it from the returned value.
  if (previous.at.node != Node())
    Command({"PUBLISH", Key("kick", previous.at.node),
             fmt::format("{}\t{}\t{}", previous.at.worker, previous.peer, userId)});
  return previous;
}

void RedisDirectory::SignOut(const std::string& userId, const SessionRef& session) {
  // The script compares just the session part, so the sign-out matches whatever room SetRoomOf has
  // appended since.
  Command({"EVAL", kIfSession, "1", Key("user", userId), SessionText(session), "", Expiry()});
  LocalDirectory::SignOut(userId, session);
}

void RedisDirectory::SetRoomOf(const std::string& userId, const SessionRef& session,
                               const std::string& room) {
  // The new value begins with the same session text, so later sign-outs and room changes still
  // match it. The write also renews the expiry.
  Command({"EVAL", kIfSession, "1", Key("user", userId), SessionText(session), SessionText(session) + room,
           Expiry()});
  LocalDirectory::SetRoomOf(userId, session, room);
}

std::vector<wire::PresenceState> RedisDirectory::Find(const std::vector<std::string>& userIds) {
  std::vector<wire::PresenceState> found(userIds.size(), wire::PRESENCE_OFFLINE);
  // MGET without a key is an error in Redis, so an empty request is answered here.
  if (userIds.empty()) return found;
  std::vector<std::string> get{"MGET"};
  for (const auto& id : userIds) get.push_back(Key("user", id));
  const RedisValue values = Command(get);
  // Answers stand in the order of the ids asked for, duplicates included. A short or empty reply
  // leaves the rest offline.
  for (size_t i = 0; i < userIds.size() && i < values.items.size(); ++i) {
    SessionRef session;
    std::string room;
    if (values.items[i].kind != RedisValue::Kind::Text || !ParseSession(values.items[i].text, session, room))
      continue;
    if (room.empty()) {
      found[i] = wire::PRESENCE_ONLINE;
      continue;
    }
    const auto record = FindRoom(room);
    // A room whose record cannot be found still counts as being in a room, since the session names
    // one.
    found[i] = record && record->inMatch ? wire::PRESENCE_IN_MATCH : wire::PRESENCE_IN_ROOM;
  }
  return found;
}

void RedisDirectory::OnPushed(const RedisValue& message) {
  // Subscription confirmations also have three parts, but their first is not "message", so they
  // end here.
  if (message.items.size() != 3 || message.items[0].text != "message") return;
  const std::string& channel = message.items[1].text;
  const std::string& payload = message.items[2].text;
  if (channel == prefix_ + "lobby") {
    auto room = FromJson(payload);
    // Redis delivers a node's own lobby messages back to it; they are skipped because the method
    // that published them updates the copy itself.
    if (!room || room->at.node == Node()) return;
    bool gone = false;
    try {
      gone = json::parse(payload).value("gone", false);
    } catch (const json::exception&) {
      return;
    }
    if (gone)
      LocalDirectory::ReleaseRoom(room->name);
    else
      LocalDirectory::UpdateRoom(*room);
    return;
  }
  // A kick: "worker\tpeer\tuser".
  const size_t a = payload.find('\t'), b = payload.find('\t', a + 1);
  if (a == std::string::npos || b == std::string::npos) return;
  try {
    const SessionRef session{{Node(), static_cast<uint32_t>(std::stoul(payload.substr(0, a)))},
                             std::stoull(payload.substr(a + 1, b - a - 1))};
    std::lock_guard lock(mutex_);
    PushKick(session, payload.substr(b + 1));
  } catch (const std::exception&) {
  }
}

void RedisDirectory::Heartbeat() {
  // Called before the lock below is taken, because it goes through Command, which locks linkMutex_
  // itself.
  WriteNode();
  std::vector<std::vector<std::string>> renew;
  for (const auto& name : LocalRoomNames()) renew.push_back({"EXPIRE", Key("room", name), Expiry()});
  for (const auto& id : LocalUserIds()) renew.push_back({"EXPIRE", Key("user", id), Expiry()});
  const auto nodes = RemoteNodes();
  for (const auto& node : nodes) renew.push_back({"EXISTS", Key("node", node)});
  std::vector<RedisValue> replies;
  {
    std::lock_guard lock(linkMutex_);
    replies = link_.Pipeline(renew);
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    // The EXISTS commands were queued last, so their replies are the last ones: with two rooms,
    // one user and two nodes there are five replies, and the nodes' are at 3 and 4.
    const RedisValue& exists = replies[replies.size() - nodes.size() + i];
    // An error reply is not an integer, so it does not make a node look gone; a plain 0 does.
    if (exists.kind == RedisValue::Kind::Integer && exists.integer == 0) {
      Log("server event=directory-node-gone node={}", nodes[i]);
      DropNode(nodes[i]);
    }
  }
}

void RedisDirectory::Pump() {
  // Four beats fit in one expiry, so a late beat does not let the keys lapse: an expiry of 20 s
  // gives a beat every 5 s.
  const auto beat =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(expirySeconds_ / 4));
  auto nextBeat = Clock::now() + beat;
  while (!stop_) {
    for (const RedisValue& message : subscriber_.ReadPushed(50)) OnPushed(message);
    // Everything below runs once a beat, including the test for a broken subscription, so
    // reconnecting is tried no more often than that. Messages are handled on each turn of the
    // loop.
    if (Clock::now() < nextBeat) continue;
    nextBeat = Clock::now() + beat;
    Heartbeat();
    // A lost subscription is opened again; what was published meanwhile comes with the next changes.
    if (!subscriber_.Broken()) continue;
    if (auto error = Subscribe(); !error.empty()) LogError("server event=redis-lost {}", error);
  }
}

KeyLookup RedisIdentityStore::Lookup(const std::string& userId, const std::string& publicKey) {
  const RedisValue known = redis_.Command({"GET", redis_.Prefix() + "key:" + userId});
  // A failed command is kept apart from a missing key, so an outage is not taken for a user id
  // nobody has claimed.
  if (known.Failed()) return KeyLookup::Failed;
  if (known.kind == RedisValue::Kind::Nil) return KeyLookup::Unknown;
  return known.text == publicKey ? KeyLookup::Known : KeyLookup::Refused;
}

bool RedisIdentityStore::Record(const std::string& userId, const std::string& publicKey) {
  // NX keeps the first key recorded for an id. When the id is already taken, the lookup below
  // decides: the same key counts as success, while another key or a failed read gives false.
  const RedisValue set = redis_.Command({"SET", redis_.Prefix() + "key:" + userId, publicKey, "NX"});
  if (set.kind == RedisValue::Kind::Text) return true;
  return Lookup(userId, publicKey) == KeyLookup::Known;
}

}  // namespace ef::net
