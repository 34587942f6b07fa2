/*
 * Runs the waking, enabling and disabling of a game object's components, and looks up objects and
 * components by name, path, tag or type. An object's effective active state is derived from its
 * own flags and its parent's state. SetActive and OnParentChanged recompute it, and a change runs
 * the component callbacks, tells the engine and then descends to the children. Attach joins in
 * late, waking a component at once if the object is already active.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/type_registry.hpp"

namespace ef {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Parent() const {
  Transform* p = transform_.Parent();
  return p ? p->gameObject() : nullptr;
}

std::string GameObject::Path() const {
  GameObject* parent = Parent();
  return parent ? parent->Path() + "/" + name : name;
}

// Under an inactive parent this only records the flag; it takes effect when the parent becomes
// active.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

void GameObject::OnParentChanged() { UpdateActiveInHierarchy(); }

// Awake runs once per component, even a disabled one; OnEnable waits until the component is
// enabled and the object active. Both flags are set before their callbacks, so a nested call
// cannot run them twice.
void GameObject::AwakeAndEnable(Component* c) {
  if (c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void GameObject::UpdateActiveInHierarchy() {
  GameObject* parent = Parent();
  bool should = born_ && !destroyed_ && activeSelf_ && (!parent || parent->activeInHierarchy_);
  // Children read only this state of their parent, not the flags behind it, so an unchanged result
  // ends the walk here.
  if (should == activeInHierarchy_) return;
  // Stored before the callbacks because AwakeAndEnable and the children's own updates read it.
  activeInHierarchy_ = should;
  auto& engine = Engine::Instance();
  if (should) {
    // Components may add components; walk by index over a snapshot of the count.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
      AwakeAndEnable(components_[i].get());
    engine.ObjectActivated(this);
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
    engine.ObjectDeactivated(this);
  }
  auto children = transform_.Children();
  for (Transform* child : children) child->gameObject()->UpdateActiveInHierarchy();
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* info = TypeRegistry::Get().Find(typeName);
  if (!info || !info->create) {
    LogError("unknown component type \"{}\"", typeName);
    return nullptr;
  }
  return Attach(info->create());
}

// The component must not be null. The version goes up before the engine and Awake run, so a
// ComponentRefs call from either rebuilds its list.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  Engine::Instance().ComponentAttached(raw);
  if (activeInHierarchy_) AwakeAndEnable(raw);
  return raw;
}

std::shared_ptr<const std::vector<Ref<Component>>> GameObject::ComponentRefs() const {
  // Both versions start at 0, so the pointer check is what makes the first call build a list.
  if (componentRefs_ && componentRefsVersion_ == componentsVersion_) return componentRefs_;
  auto refs = std::make_shared<std::vector<Ref<Component>>>();
  for (const auto& c : components_)
    if (!c->destroyed_) refs->emplace_back(c.get());
  componentRefs_ = std::move(refs);
  componentRefsVersion_ = componentsVersion_;
  return componentRefs_;
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
  auto& registry = TypeRegistry::Get();
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    const Component& component = *c;
    const TypeInfo* info = registry.Find(std::type_index(typeid(component)));
    if (info && info->IsA(typeName)) return c.get();
  }
  return nullptr;
}

void GameObject::SendMessage(const std::string& method, const std::vector<Value>& args) {
  auto& registry = TypeRegistry::Get();
  // The size is read again each turn, so a component added by an operation is reached as well.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    const Component& component = *c;
    const TypeInfo* info = registry.Find(std::type_index(typeid(component)));
    if (info && info->FindOp(method)) c->CallOperation(method, args);
  }
}

GameObject* GameObject::FindByPath(std::string_view path, bool includeInactive) {
  if (!Engine::Exists()) return nullptr;
  size_t slash = path.find('/');
  // For Door/Handle/Knob the root name is Door and Handle/Knob goes to Find; without a slash the
  // whole path is the root name.
  std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : Engine::Instance().Roots()) {
    if (root->name != rootName || (!includeInactive && !root->activeInHierarchy_)) continue;
    if (slash == std::string_view::npos) return root;
    Transform* t = root->transform_.Find(path.substr(slash + 1));
    if (t && (includeInactive || t->gameObject()->activeInHierarchy_)) return t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (!Engine::Exists()) return nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) return FindByPath(nameOrPath, false);
  for (GameObject* go : Engine::Instance().Objects())
    if (go->activeInHierarchy_ && go->name == nameOrPath) return go;
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  if (!Engine::Exists()) return out;
  for (GameObject* go : Engine::Instance().Objects())
    if (go->activeInHierarchy_ && go->tag == tag) out.push_back(go);
  return out;
}

}  // namespace ef
