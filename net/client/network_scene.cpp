/*
 * Keeps a room's level and networked objects in step between devices. Server notices arrive
 * through the listener methods and go to Take, which delivers them at once or queues them in held_
 * while a scene load is pending; movement skips that queue. Local calls, instantiations and
 * destructions act on this device and are sent through the client. Calls, streams and destruction
 * find their objects through views_. SceneLoaded and EndFrame both have to be called, since they
 * end the hold and report owned objects that have vanished.
 */
#include "net/client/network_scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type_registry.hpp"
#include "net/client/net_system.hpp"
#include "net/client/remote_call.hpp"
#include "net/client/wire_values.hpp"
#include "net/proto/catalogue_name.hpp"
#include "net/proto/protocol_version.hpp"

namespace ef::net {
namespace {

// Template and object names become a file lookup and an object path on every
// device: only catalogue names travel.
std::string CheckNames(const std::string& templateName, const std::string& objectName) {
  // An empty result means both names are accepted. An empty object name is allowed: Build then
  // leaves the template's own name in place.
  if (!wire::IsTemplateName(templateName)) return "not a template name";
  if (!objectName.empty() && !wire::IsCatalogueName(objectName))
    return "its object name is not a catalogue name";
  return "";
}

}  // namespace

NetworkScene::NetworkScene(NetClient& client, const ClientSettings& settings)
    : client_(client), pump_(settings) {
  // The client keeps a pointer to this object until the destructor removes it, so the client must
  // outlive the scene. NetSystem ensures that by declaring client_ before scene_.
  client_.AddListener(this);
}

NetworkScene::~NetworkScene() { client_.RemoveListener(this); }

NetworkScene* NetworkScene::Current() {
  NetSystem* net = NetSystem::Find();
  return net ? &net->Scene() : nullptr;
}

int NetworkScene::LocalActor() const {
  const Player* local = client_.LocalPlayer();
  return local ? local->actorNumber : 0;
}

int NetworkScene::HostActor() const {
  const Player* host = client_.HostPlayer();
  return host ? host->actorNumber : 0;
}

// callSender_ is set by RunCall around a handler, so the answer is about the call being run. For a
// scene object the owner is the host, and both checks agree.
bool NetworkScene::FromHost() const { return !client_.InRoom() || callSender_ == HostActor(); }

bool NetworkScene::FromOwnerOf(const NetworkIdentity& view) const {
  return !client_.InRoom() || (view.viewId > 0 && callSender_ == view.OwnerActor());
}

bool NetworkScene::Holding() const {
  // loadRequested_ covers loads begun here until SceneLoaded or EndFrame clears it; the engine's
  // own flag adds loads that were requested without going through this class.
  return loadRequested_ || (Engine::Exists() && Engine::Instance().SceneLoadPending());
}

// Scene synchronisation.

bool NetworkScene::LoadLevel(const std::string& name) {
  if (!wire::IsCatalogueName(name)) {
    LogError("network: level \"{}\" not loaded: not a level name", name);
    return false;
  }
  std::string file, error;
  // The document is looked up before anything is sent, so a scene that cannot be found fails here
  // and the room is not told to load it.
  if (!Engine::Instance().Scenes().Document(name, file, error)) {
    LogError("network: level \"{}\" not loaded: {}", name, error);
    return false;
  }
  if (client_.InRoom() && syncScene_) {
    if (client_.IsHost()) {
      // If the notice cannot be sent, the host does not load either, which keeps it on the same
      // level as the room.
      if (!client_.SendLoadLevel(name)) return false;
      ownLoad_.clear();
    } else {
      // Another member loads by itself and notes the name, so that FollowLevel can recognise the
      // host's notice for the same level.
      ownLoad_ = name;
    }
  }
  BeginLoad(name);
  return true;
}

bool NetworkScene::LoadLevel(int buildIndex) {
  const std::string name = Engine::Instance().Scenes().NameAt(buildIndex);
  if (name.empty()) {
    LogError("network: no scene at build index {}", buildIndex);
    return false;
  }
  return LoadLevel(name);
}

void NetworkScene::BeginLoad(const std::string& name) {
  Engine::Instance().RequestLoad(name);
  // Set at once, so messages arriving later in the same poll are already held for the new scene.
  loadRequested_ = true;
}

void NetworkScene::FollowLevel(const std::string& name) {
  if (!syncScene_) return;
  if (!wire::IsCatalogueName(name)) {
    LogError("network: the host's level load dropped: its name is not a level name");
    return;
  }
  // This member already reloaded that level by itself (a restart on both
  // devices): loading it once more would throw away what it made since.
  if (ownLoad_ == name) {
    // The note is good for one notice. After this member's own load of "Arena", the host's first
    // "Arena" notice is skipped and a second one loads it again.
    ownLoad_.clear();
    return;
  }
  // The host chose another level, so the note is stale and would wrongly swallow a later notice if
  // it stayed.
  ownLoad_.clear();
  BeginLoad(name);
}

void NetworkScene::OnLevelLoaded(const std::string& name) {
  wire::ServerMessage m;
  m.mutable_level_loaded()->set_name(name);
  // The level notice takes the same queue as calls and objects, because its place among them
  // decides which scene they belong to.
  Take(std::move(m));
}

void NetworkScene::OnJoinedRoom() {
  ownLoad_.clear();
  const std::string& level = client_.RoomLevel();
  // A member already in the room's level joins without a reload, which would throw away its
  // current scene.
  if (!syncScene_ || level.empty() || level == Engine::Instance().ActiveSceneName()) return;
  if (!wire::IsCatalogueName(level)) {
    LogError("network: the room's level not loaded: its name is not a level name");
    return;
  }
  BeginLoad(level);
}

void NetworkScene::OnLeftRoom() {
  // Held messages name views of the room just left; delivered later, they could reach objects of
  // another room that use the same ids.
  held_.clear();
  ownLoad_.clear();
  views_.ClearOwnedRoots();
}

void NetworkScene::OnDisconnected(const DisconnectInfo&) { OnLeftRoom(); }

// The note was waiting for a notice from the previous host, so it must not suppress one from the
// new host.
void NetworkScene::OnMasterClientSwitched(const Player&) { ownLoad_.clear(); }

void NetworkScene::OnPlayerEnteredRoom(const Player&) { pump_.SendAllStreamsNext(); }

void NetworkScene::OnPlayerLeftRoom(const Player& player) {
  // The leaver's objects go with it, also those still waiting in the hold.
  std::erase_if(held_, [&](const wire::ServerMessage& m) {
    return m.has_instantiate() && m.instantiate().owner() == player.actorNumber;
  });
  for (NetworkIdentity* identity : views_.All()) {
    // Scene objects stay, since their control passes to the next host; the others carry their
    // creator's actor number in the view id.
    if (identity->IsSceneObject() || wire::ViewOwner(identity->viewId) != player.actorNumber) continue;
    GameObject* object = identity->gameObject();
    // The object lives on until the end of the frame, so the registry is told first that it is on
    // its way out.
    views_.Retire(object);
    Engine::Instance().Destroy(object);
  }
}

// The order matters. The flag is cleared first, or ReleaseHeld would still see a hold; the views
// are rescanned before held messages are delivered, so that these find the new scene's objects;
// owned objects lost with the old scene are reported in between.
void NetworkScene::SceneLoaded() {
  loadRequested_ = false;
  views_.Rescan();
  ForgetVanished();
  ReleaseHeld();
}

void NetworkScene::ReleaseHeld() {
  // The hold is tested again for each message, since a delivery can start a load. With a level
  // notice followed by an instantiation in the queue, the notice begins the load and the
  // instantiation stays queued for the new scene.
  while (!held_.empty() && !Holding()) {
    wire::ServerMessage next = std::move(held_.front());
    // The message leaves the queue before it is delivered, because a handler it runs may itself
    // change held_.
    held_.pop_front();
    Deliver(next);
  }
}

// Incoming traffic.

void NetworkScene::Take(wire::ServerMessage message) {
  if (Holding())
    held_.push_back(std::move(message));
  else
    Deliver(message);
}

void NetworkScene::Deliver(const wire::ServerMessage& m) {
  if (m.has_call())
    RunRemoteCall(m.call());
  else if (m.has_instantiate())
    CreateRemote(m.instantiate());
  else if (m.has_destroy())
    for (uint32_t id : m.destroy().view_ids()) {
      // An id that is not found is skipped, so a notice for an object already gone here does
      // nothing.
      if (NetworkIdentity* identity = views_.Find(static_cast<int>(id))) {
        GameObject* object = identity->gameObject();
        views_.Retire(object);
        Engine::Instance().Destroy(object);
      }
    }
  else if (m.has_stream())
    pump_.Read(views_, m.stream());
  else if (m.has_level_loaded())
    FollowLevel(m.level_loaded().name());
}

void NetworkScene::OnCall(const wire::Call& call) {
  wire::ServerMessage m;
  *m.mutable_call() = call;
  Take(std::move(m));
}

void NetworkScene::OnInstantiate(const wire::Instantiate& instantiate) {
  wire::ServerMessage m;
  *m.mutable_instantiate() = instantiate;
  Take(std::move(m));
}

void NetworkScene::OnDestroy(const wire::Destroy& destroy) {
  wire::ServerMessage m;
  *m.mutable_destroy() = destroy;
  Take(std::move(m));
}

void NetworkScene::OnMovement(const wire::Movement& movement) {
  // A sample is worth something only now: none is held over a scene load.
  if (!Holding()) pump_.Read(views_, movement);
}

void NetworkScene::OnStream(const wire::Stream& stream) {
  wire::ServerMessage m;
  *m.mutable_stream() = stream;
  Take(std::move(m));
}

// Remote calls.

bool NetworkScene::Rpc(int viewId, const std::string& method, RpcTarget target,
                       const std::vector<Value>& args, bool buffered) {
  wire::Call call;
  // A negative id would wrap to a huge unsigned number, so it becomes 0 in the message; the check
  // below tests the unclamped viewId and refuses both.
  call.set_view_id(static_cast<uint32_t>(std::max(viewId, 0)));
  call.set_method(method);
  call.set_target(target == RpcTarget::All ? wire::TARGET_ALL : wire::TARGET_OTHERS);
  call.set_buffered(buffered);
  std::string why;
  // The first reason found is the one logged. The rule about sender and host is applied just in a
  // room, as outside one there are no actors to compare.
  if (viewId <= 0)
    why = "no view id";
  else if (!wire::FindCallRule(method))
    why = "it is not a call of the room protocol";
  else if (client_.InRoom())
    why = RefusedCall(method, LocalActor(), HostActor(), viewId);
  // ToWire runs if nothing was refused so far, and fills in the reason itself when an argument
  // cannot be converted.
  if (!why.empty() || !ToWire(args, *call.mutable_arguments(), why)) {
    LogError("network: call {} to view {} not sent: {}", method, viewId, why);
    return false;
  }
  const bool sent = client_.SendCall(call);
  // The sender's own run does not wait for the server or depend on sent: with RpcTarget::All the
  // handlers run here even when the method returns false.
  if (target == RpcTarget::All) RunCall(viewId, method, args, LocalActor());
  return sent;
}

void NetworkScene::RunRemoteCall(const wire::Call& call) {
  const int viewId = static_cast<int>(call.view_id());
  // The server refuses these already; a device still runs only what its own table allows.
  if (auto why = RefusedCall(call.method(), call.sender(), HostActor(), viewId); !why.empty()) {
    // The method name comes from another device, so at most 64 characters of it reach the log.
    LogError("network: call {} to view {} from actor {} dropped: {}", call.method().substr(0, 64), viewId,
             call.sender(), why);
    return;
  }
  RunCall(viewId, call.method(), FromWire(call.arguments()), call.sender());
}

void NetworkScene::RunCall(int viewId, const std::string& method, const std::vector<Value>& args,
                           int sender) {
  NetworkIdentity* view = views_.Find(viewId);
  if (!view) {
    // A call can cross the destruction of its object on the way, so a missing view is logged as an
    // ordinary event and not as an error.
    Log("network: call {} to view {} dropped: no object here has that view id", method, viewId);
    return;
  }
  GameObject* object = view->gameObject();
  // A handler may add or remove components, which would upset a loop over the live list. The loop
  // runs over these references and skips one whose component is gone.
  std::vector<Ref<Component>> components;
  for (const auto& c : object->Components()) components.emplace_back(c.get());
  bool handled = false;
  for (const Ref<Component>& ref : components) {
    Component* c = ref.get();
    // typeid(*c) gives the component's actual class, not Component, so the operation is looked up
    // where it was registered. More than one component may have it, and each of them runs it.
    const TypeInfo* info = c ? TypeRegistry::Get().Find(std::type_index(typeid(*c))) : nullptr;
    const OpInfo* op = info ? info->FindOp(method) : nullptr;
    if (!op) continue;
    // Set before the arguments are checked, so a call with unfit arguments is not also reported as
    // having no such operation.
    handled = true;
    std::string why;
    if (!ArgumentsFit(*op, args, &why)) {
      LogError("network: call {} to {} ({}) dropped: {}", method, object->Path(), info->name, why);
      continue;
    }
    // Handlers can nest. If a call from actor 2 makes actor 1 call Rpc with RpcTarget::All,
    // callSender_ is 1 during the inner handlers and must be 2 again for the rest of the outer
    // one.
    const int outer = callSender_;
    callSender_ = sender;
    op->call(*c, args);
    callSender_ = outer;
  }
  if (!handled)
    LogError("network: call {} to {} (view {}) dropped: no component there has that operation", method,
             object->Path(), viewId);
}

// Instantiation.

GameObject* NetworkScene::Build(const std::string& templateName, Vec3 position, const std::string& objectName,
                                int firstView, int viewCount) {
  // firstView 0 asks for new ids from the local actor's range, and a negative viewCount accepts
  // however many identities the template has. For a remote object both come from the message.
  std::string file, error;
  const nlohmann::json* doc = TemplateDocument(templateName, file, error);
  if (!doc) {
    LogError("network: template {} not instantiated: {}", templateName, error);
    return nullptr;
  }
  BuildResult built = BuildObjects(*doc, file, nullptr);
  // Build errors alone do not stop the instantiation; it goes on as long as there is at least one
  // root.
  for (const auto& e : built.errors) LogErrorLine(e);
  if (built.roots.empty()) {
    LogError("network: template {} has no objects", templateName);
    return nullptr;
  }
  // Identities, position and object name concern the first root alone, though the other roots are
  // born with it.
  GameObject* root = built.roots.front();
  const auto identities = root->GetComponentsInChildren<NetworkIdentity>(true);
  const int count = viewCount < 0 ? static_cast<int>(identities.size()) : viewCount;
  // The count must match the announced one, because ids are handed out by position: with 2
  // announced and 3 identities here, the third would take an id outside the announced range.
  if (identities.empty() || static_cast<int>(identities.size()) != count) {
    LogError("network: template {} not instantiated: it has {} network identities, {} expected", templateName,
             identities.size(), count);
    // The objects have not been born yet, so they are discarded here instead of going through the
    // engine's Destroy.
    DiscardUnborn(built.roots);
    return nullptr;
  }
  // Ids are allocated after the checks above, so a template that fails them uses none up.
  if (firstView == 0) firstView = views_.Allocate(LocalActor(), count);
  if (firstView == 0) {
    LogError("network: template {} not instantiated: no free view ids left", templateName);
    DiscardUnborn(built.roots);
    return nullptr;
  }
  // Ids and owner are set before the objects wake, so Awake already knows them.
  for (int i = 0; i < count; ++i) {
    // Ids run on in search order: firstView 2001 with a count of 3 gives 2001, 2002 and 2003.
    // Devices agree on them as long as their templates list the identities in the same order.
    identities[i]->viewId = firstView + i;
    identities[i]->templateName_ = templateName;
  }
  root->transform().SetPosition(position);
  if (!objectName.empty()) root->name = objectName;
  Birth(built.roots);
  // The views are registered after Birth, so code in Awake can read its own id before this loop
  // has put it into the registry.
  for (NetworkIdentity* identity : identities) views_.Add(identity);
  return root;
}

GameObject* NetworkScene::Instantiate(const std::string& templateName, Vec3 position,
                                      const std::string& objectName) {
  if (!client_.InRoom()) {
    LogError("network: template {} not instantiated: not in a room", templateName);
    return nullptr;
  }
  if (auto why = CheckNames(templateName, objectName); !why.empty()) {
    LogError("network: template {} not instantiated: {}", templateName, why);
    return nullptr;
  }
  // Nothing has been sent yet, so a template that fails to build leaves the other devices
  // untouched.
  GameObject* root = Build(templateName, position, objectName, 0, -1);
  if (!root) return nullptr;
  NetworkIdentity* first = root->GetComponentInChildren<NetworkIdentity>(true);
  wire::Instantiate message;
  // The first id and the count are enough for the receiver, whose Build numbers the identities
  // upwards from there.
  message.set_view_id(static_cast<uint32_t>(first->viewId));
  message.set_view_count(static_cast<uint32_t>(root->GetComponentsInChildren<NetworkIdentity>(true).size()));
  message.set_template_name(templateName);
  message.set_object_name(objectName);
  message.set_x(position.x);
  message.set_y(position.y);
  message.set_z(position.z);
  client_.SendInstantiate(message);
  // Remembered so that ForgetVanished can tell the room if the object disappears without a call to
  // Destroy, for example with its scene.
  views_.AddOwnedRoot(first);
  return root;
}

void NetworkScene::CreateRemote(const wire::Instantiate& m) {
  const int first = static_cast<int>(m.view_id());
  if (auto why = CheckNames(m.template_name(), m.object_name()); !why.empty()) {
    LogError("network: an instantiation from actor {} dropped: {}", m.owner(), why);
    return;
  }
  // A repeated instantiation is dropped here, so it does not build a second object under the same
  // first id.
  if (NetworkIdentity* existing = views_.Find(first)) {
    LogError("network: {} from actor {} not instantiated: view id {} is taken by {}", m.template_name(),
             m.owner(), first, existing->gameObject()->Path());
    return;
  }
  Build(m.template_name(), Vec3{m.x(), m.y(), m.z()}, m.object_name(), first,
        static_cast<int>(m.view_count()));
}

bool NetworkScene::Destroy(GameObject* object) {
  NetworkIdentity* identity = object ? object->GetComponentInChildren<NetworkIdentity>(true) : nullptr;
  if (!identity || identity->viewId <= 0) {
    LogError("network: {} not destroyed: it has no network identity", object ? object->Path() : "null");
    return false;
  }
  if (!identity->IsMine()) {
    LogError("network: {} not destroyed: only its owner, actor {}, may", object->Path(),
             identity->OwnerActor());
    return false;
  }
  // Outside a room IsMine() is true and there is nobody to tell, so the object is just destroyed
  // locally.
  if (client_.InRoom()) {
    wire::Destroy message;
    message.add_view_ids(static_cast<uint32_t>(identity->viewId));
    client_.SendDestroy(message);
  }
  views_.Retire(object);
  Engine::Instance().Destroy(object);
  return true;
}

void NetworkScene::EndFrame() {
  // A load that succeeds clears the flag in SceneLoaded, so a flag still set with nothing pending
  // means that the scene never came.
  if (loadRequested_ && !Engine::Instance().SceneLoadPending()) {
    // The load was tried and failed (it was logged): hold nothing back for it.
    loadRequested_ = false;
    ReleaseHeld();
  }
  ForgetVanished();
  // The hold is tested again because a level notice released above may have begun another load;
  // streams and movement then wait.
  if (client_.InRoom() && !Holding()) pump_.Send(client_, views_);
}

void NetworkScene::ForgetVanished() {
  const std::vector<int> gone = views_.TakeVanishedOwnedRoots();
  // This runs at the end of each frame, so the empty case must not send a message.
  if (gone.empty() || !client_.InRoom()) return;
  wire::Destroy message;
  for (int id : gone) message.add_view_ids(static_cast<uint32_t>(id));
  client_.SendDestroy(message);
}

}  // namespace ef::net
