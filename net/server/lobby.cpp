#include "net/server/lobby.hpp"

namespace ef::net {

void Lobby::Changed(const wire::RoomEntry& entry) {
  auto [it, added] = pendingIndex_.emplace(entry.name(), pending_.size());
  if (added)
    pending_.push_back(entry);
  else
    pending_[it->second] = entry;
}

void Lobby::Flush(Outbox& outbox) {
  if (pending_.empty()) return;
  if (!members_.empty()) {
    wire::ServerMessage message;
    auto* list = message.mutable_room_list();
    for (auto& entry : pending_) *list->add_rooms() = std::move(entry);
    outbox.Send(std::vector<PeerId>(members_.begin(), members_.end()), message, 0);
  }
  pending_.clear();
  pendingIndex_.clear();
}

}  // namespace ef::net
