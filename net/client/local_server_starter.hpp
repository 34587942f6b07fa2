#pragma once

#include <string>

#include "net/client/region_list.hpp"

namespace ef::net {

// Serves region "local" from this process when nothing answers there. The
// client only asks; the program that wants an embedded server supplies one
// (net/local has the room server's), so the client library needs no server.
class LocalServerStarter {
 public:
  virtual ~LocalServerStarter() = default;
  // Starts serving at the region's address; "" once it listens, otherwise why not
  // (the port taken by another program, say).
  virtual std::string Start(const Region& local) = 0;
  virtual bool Running() const = 0;
};

}  // namespace ef::net
