// libFuzzer target: the room server's decoder of client bytes. Any input must
// give a message or a reason, never a crash; a message that passed must pass
// again once encoded, or the server and its clients disagree on the schema.
#include <cstdlib>

#include "net/server/message_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (ef::net::SilenceProtobufLogs(), true);
  (void)silenced;
  const ef::net::ServerLimits limits;
  const ef::net::DecodedMessage decoded = ef::net::DecodeClientMessage(data, size, limits);
  if (!decoded.ok()) return 0;
  const std::string again = decoded.message.SerializeAsString();
  const auto second =
      ef::net::DecodeClientMessage(reinterpret_cast<const uint8_t*>(again.data()), again.size(), limits);
  if (!second.ok() && again.size() <= limits.maxMessageBytes) std::abort();
  return 0;
}
