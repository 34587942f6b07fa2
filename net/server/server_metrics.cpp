/*
 * Builds the metrics log line from running counters, measuring each rate against the values saved
 * when the previous line was built.
 */
#include "net/server/server_metrics.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ef::net {

std::string ServerMetrics::Line(size_t players, size_t rooms, size_t connections) {
  const auto now = Clock::now();
  // The floor of one millisecond keeps the divisions below from dividing by zero when two lines
  // come back to back.
  const double seconds = std::max(1e-3, std::chrono::duration<double>(now - last_).count());
  // Waiting 4 of 5 seconds gives 1 - 0.8 = 0.2, printed as 20.
  const double busy = std::clamp(1 - std::chrono::duration<double>(waited_).count() / seconds, 0.0, 1.0);
  std::string line = fmt::format(
      "players={} rooms={} connections={} busy_percent={:.0f} msgs_in_per_s={:.0f} msgs_out_per_s={:.0f} "
      "kbytes_in_per_s={:.1f} "
      "kbytes_out_per_s={:.1f} msgs_in_total={} msgs_out_total={} refused_handshakes_total={} "
      "timed_out_handshakes_total={} dropped_peers_total={}",
      players, rooms, connections, 100 * busy, (messagesIn_ - lastIn_) / seconds,
      (messagesOut_ - lastOut_) / seconds, (bytesIn_ - lastBytesIn_) / seconds / 1024,
      (bytesOut_ - lastBytesOut_) / seconds / 1024, messagesIn_, messagesOut_, refusedHandshakes_,
      timedOutHandshakes_, droppedPeers_);
  // Each call starts a new interval for the rates; the totals run on.
  lastIn_ = messagesIn_;
  lastOut_ = messagesOut_;
  lastBytesIn_ = bytesIn_;
  lastBytesOut_ = bytesOut_;
  waited_ = {};
  last_ = now;
  return line;
}

}  // namespace ef::net
