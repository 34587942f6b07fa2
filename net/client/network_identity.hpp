#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "net/client/net_types.hpp"

namespace ef::net {

// What makes an object networked: the view id that names it on every device of
// the room, and who controls it. Remote calls and stream values addressed to the
// id run on the components of this object.
class NetworkIdentity : public Component {
 public:
  // Scene objects: set in the scene (1 to 999), the same on both devices since
  // both load the same scene. Network-instantiated objects: 0 in the template,
  // given by the service from the creator's range.
  int viewId = 0;

  int ViewId() const { return viewId; }
  bool IsSceneObject() const;
  // The creator of an instantiated object; the current host for a scene object
  // (0 outside a room).
  int OwnerActor() const;
  // Whether this device controls the object; outside a room it is all there is.
  bool IsMine() const;
  // The template a network-instantiated object was made from ("" for a scene object).
  const std::string& TemplateName() const { return templateName_; }

  // Inside a handler of a call to this object: the server's stamp says the room
  // host sent it, or the device that controls this object.
  bool FromHost() const;
  bool FromOwner() const;

  // A remote call to the operation `method` of this object's components.
  bool Rpc(const std::string& method, RpcTarget target, const std::vector<Value>& args = {},
           bool buffered = false);

 private:
  friend class NetworkScene;
  friend class ViewRegistry;

  std::string templateName_;
  bool retired_ = false;  // destroyed through the service; gone at the end of the frame
};

}  // namespace ef::net
