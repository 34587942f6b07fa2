#include "apps/tools/loadgen/load_worker.hpp"

#include <fmt/format.h>
#include <pthread.h>
#include <sched.h>

#include <random>

#include "net/proto/protocol_version.hpp"
#include "net/proto/sign_in.hpp"
#include "net/proto/wire.pb.h"

namespace ef::tools {
namespace {

LoadWorker::Clock::duration Period(double perSecond) {
  return std::chrono::duration_cast<LoadWorker::Clock::duration>(
      std::chrono::duration<double>(1.0 / perSecond));
}

// Simulated player n's key pair, from a seed of its number.
wire::SignInKey PlayerKey(int player) {
  return wire::SignInKey::FromSeed(fmt::format("load-key-{:023d}", player));
}

}  // namespace

LoadWorker::LoadWorker(const Settings& settings) : settings_(settings) {
  host_ = enet_host_create(nullptr, settings.players, wire::kChannelCount, 0, 0);
  if (host_) {
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    // Bound now, so that its port is known before the first connect.
    ENetAddress any{ENET_HOST_ANY, 0};
    if (enet_socket_bind(host_->socket, &any) != 0) {
      enet_host_destroy(host_);
      host_ = nullptr;
    }
  }
  if (host_) batch_.Add(host_->socket);
  nextConnect_ = Clock::now();
  std::mt19937 random(settings.firstPlayer + 1);
  std::uniform_real_distribution<double> phase(0, 1);
  sims_.resize(settings.players);
  for (int i = 0; i < settings.players; ++i) {
    Sim& sim = sims_[i];
    sim.index = i;
    // Spread the sends over the period, as real players are not in step.
    sim.phase = phase(random);
    const int room = (settings.firstPlayer + i) / 2;
    const size_t ports = std::max<size_t>(1, settings.ports.size());
    const size_t port = (room + (settings.split && i % 2 == 1 ? 1 : 0)) % ports;
    enet_address_set_host(&sim.target, settings.host.c_str());
    sim.target.port = settings.ports.empty() ? 0 : settings.ports[port];
  }
}

LoadWorker::~LoadWorker() {
  for (Sim& sim : sims_)
    if (sim.peer) enet_peer_disconnect_now(sim.peer, 0);
  if (host_) {
    enet_host_flush(host_);
    enet_host_destroy(host_);
  }
}

uint16_t LoadWorker::Port() const {
  ENetAddress bound{};
  if (!host_ || enet_socket_get_address(host_->socket, &bound) != 0) return 0;
  return bound.port;
}

uint64_t LoadWorker::NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

std::string LoadWorker::RoomName(const Sim& sim) const {
  return fmt::format("load-{}-{}", settings_.firstPlayer, sim.index / 2);
}

void LoadWorker::Send(Sim& sim, const std::string& bytes, uint8_t channel, bool measuring) {
  const uint32_t flags = channel == wire::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
  enet_peer_send(sim.peer, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
  if (measuring) ++sent_;
}

void LoadWorker::Handle(Sim& sim, const ENetPacket* packet) {
  wire::ServerMessage message;
  if (!message.ParseFromArray(packet->data, static_cast<int>(packet->dataLength))) return;
  if (message.has_sign_in_challenge()) SignIn(sim, message.sign_in_challenge());
  if (message.has_welcome()) sim.welcomed = true;
  if (message.has_room_joined()) {
    sim.inRoom = true;
    sim.actor = message.room_joined().local_actor();
    ++inRoom_;
    const auto now = Clock::now();
    sim.nextMove =
        now + std::chrono::duration_cast<Clock::duration>(sim.phase * Period(settings_.movementPerSecond));
    sim.nextCall =
        now + std::chrono::duration_cast<Clock::duration>(sim.phase * Period(settings_.callsPerSecond));
  }
  if (message.has_operation_failed()) sim.joining = false;  // try again next turn
  if (message.has_redirect()) FollowRedirect(sim, message.redirect());
  // A message counts when it was sent in the measured time, even if it arrives after.
  const uint64_t now = NowUs();
  auto measured = [&](uint64_t sentUs) { return sentUs >= measuredFromUs_ && sentUs < measuredToUs_; };
  if (message.has_movement()) {
    if (measured(message.movement().sent_us())) {
      ++delivered_;
      movementUs_.push_back(static_cast<uint32_t>(now - message.movement().sent_us()));
    }
  } else if (message.has_call() && message.call().arguments_size() == 1) {
    const uint64_t sentUs = std::stoull(message.call().arguments(0).string_value());
    if (measured(sentUs)) {
      ++delivered_;
      callUs_.push_back(static_cast<uint32_t>(now - sentUs));
    }
  }
}

void LoadWorker::FollowRedirect(Sim& sim, const wire::Redirect& redirect) {
  ENetAddress to{};
  if (enet_address_set_host(&to, redirect.host().c_str()) != 0) return;
  to.port = static_cast<uint16_t>(redirect.port());
  sim.target = to;
  // Opened again to the room's worker at the next turn; it asks again once signed in there.
  sim.peer->data = nullptr;
  enet_peer_disconnect_now(sim.peer, 0);
  sim.peer = nullptr;
  sim.welcomed = sim.joining = false;
  ++redirects_;
}

void LoadWorker::SignIn(Sim& sim, const wire::SignInChallenge& challenge) {
  const int player = settings_.firstPlayer + sim.index;
  const wire::SignInKey key = PlayerKey(player);
  wire::ClientMessage auth;
  auth.mutable_authenticate()->set_protocol(wire::kProtocolVersion);
  auth.mutable_authenticate()->set_user_id(key.UserId());
  auth.mutable_authenticate()->set_nickname(fmt::format("Load{}", player));
  auth.mutable_authenticate()->set_public_key(key.PublicKey());
  auth.mutable_authenticate()->set_signature(key.Sign(challenge.nonce(), challenge.region()));
  Send(sim, auth.SerializeAsString(), wire::kReliableChannel, false);
}

void LoadWorker::Act(Sim& sim, Clock::time_point now, bool measuring) {
  if (!sim.welcomed) return;
  if (!sim.inRoom) {
    const bool first = sim.index % 2 == 0;
    if (sim.joining || (!first && !sims_[sim.index - 1].inRoom)) return;
    wire::ClientMessage m;
    if (first)
      m.mutable_create_room()->set_name(RoomName(sim));
    else
      m.mutable_join_room()->set_name(RoomName(sim));
    if (first) m.mutable_create_room()->mutable_options()->set_max_players(2);
    if (first) m.mutable_create_room()->mutable_options()->set_open(true);
    if (first) m.mutable_create_room()->mutable_options()->set_visible(true);
    Send(sim, m.SerializeAsString(), wire::kReliableChannel, false);
    sim.joining = true;
    return;
  }
  if (now >= sim.nextMove) {
    // A player that fell behind sends on from now, not a burst of the missed samples.
    sim.nextMove = std::max(sim.nextMove + Period(settings_.movementPerSecond), now);
    wire::ClientMessage m;
    auto* move = m.mutable_movement();
    // The first object the player would have instantiated: the server relays
    // samples of owned objects only.
    move->set_view_id(static_cast<uint32_t>(sim.actor) * wire::kViewsPerActor + 1);
    move->set_has_position(true);
    move->set_sequence(++sim.sequence);
    move->set_x(sim.sequence * 0.01f);
    move->set_y(1.0f);
    move->set_vx(0.5f);
    move->set_sent_us(NowUs());
    Send(sim, m.SerializeAsString(), wire::kMovementChannel, measuring);
  }
  if (settings_.callsPerSecond > 0 && now >= sim.nextCall) {
    sim.nextCall = std::max(sim.nextCall + Period(settings_.callsPerSecond), now);
    wire::ClientMessage m;
    auto* call = m.mutable_call();
    // A call of the match, not chat: chat is held to a few short lines per player.
    call->set_method("DoorFire");
    call->set_target(wire::TARGET_OTHERS);
    call->add_arguments()->set_string_value(std::to_string(NowUs()));
    Send(sim, m.SerializeAsString(), wire::kReliableChannel, measuring);
  }
}

void LoadWorker::Dispatch(const ENetEvent& event) {
  Sim* sim = event.peer->data ? static_cast<Sim*>(event.peer->data) : nullptr;
  if (event.type == ENET_EVENT_TYPE_CONNECT) {
    // Every sample a player counts as sent goes to the server, as the server sends
    // every one on: ENet's throttle would drop some here whenever a round trip
    // comes back long, and that would be counted as the server's loss.
    event.peer->packetThrottleDeceleration = 0;
  } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
    if (sim) Handle(*sim, event.packet);
    enet_packet_destroy(event.packet);
  } else if (event.type == ENET_EVENT_TYPE_DISCONNECT && sim) {
    if (sim->inRoom) --inRoom_;
    event.peer->data = nullptr;
    sim->peer = nullptr;  // opened again next turn
    sim->welcomed = sim->inRoom = sim->joining = false;
  }
}

void LoadWorker::Run(const std::atomic<bool>& stop, const std::atomic<bool>& measuring) {
  if (!host_) return;
  if (settings_.cpu >= 0) {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    CPU_SET(settings_.cpu, &cpus);
    pthread_setaffinity_np(pthread_self(), sizeof cpus, &cpus);
  }
  bool measured = false;
  while (!stop) {
    const bool measure = measuring;
    if (measure != measured) (measure ? measuredFromUs_ : measuredToUs_) = NowUs();
    measured = measure;
    ENetEvent event;
    int wait = settings_.spin || batch_.Pending() ? 0 : 1;
    net::DatagramBatch::Turn batchTurn(batch_);
    while (enet_host_service(host_, &event, wait) > 0) {
      wait = 0;
      do Dispatch(event);
      while (enet_host_check_events(host_, &event) > 0);
    }
    // Connections open at a steady rate: a burst of thousands overflows the
    // socket buffers and costs every player its retry timeout.
    const auto turn = Clock::now();
    int allowed = 0;
    while (nextConnect_ <= turn && allowed < settings_.players) {
      nextConnect_ += Period(settings_.connectsPerSecond);
      ++allowed;
    }
    if (nextConnect_ < turn) nextConnect_ = turn;
    int opened = 0;
    for (Sim& sim : sims_) {
      if (sim.peer || opened == allowed) continue;
      sim.peer = enet_host_connect(host_, &sim.target, wire::kChannelCount, wire::kProtocolVersion);
      if (sim.peer) sim.peer->data = &sim;
      ++opened;
    }
    const auto now = Clock::now();
    for (Sim& sim : sims_)
      if (sim.peer) Act(sim, now, measure);
    enet_host_flush(host_);
  }
}

}  // namespace ef::tools
