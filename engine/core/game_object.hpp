#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

namespace ef {

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* Parent() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // "Root/Child/Leaf" from the top of the hierarchy.
  std::string Path() const;
  bool IsDestroyed() const { return destroyed_; }
  // For the scene loader: the object's file has loaded, so it may wake.
  void SetBornForLoader() { born_ = true; }
  void RefreshActivation() { UpdateActiveInHierarchy(); }

  template <typename T>
  T* AddComponent() {
    return static_cast<T*>(Attach(std::make_unique<T>()));
  }
  // By registered type name; null (and an error logged) when the type is unknown.
  Component* AddComponent(std::string_view typeName);
  Component* Attach(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first in hierarchy order, this object first.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](GameObject& go) {
      auto found = go.GetComponents<T>();
      out.insert(out.end(), found.begin(), found.end());
    });
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <typename T>
  T* GetComponentInParent() {
    for (GameObject* go = this; go; go = go->Parent())
      if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  // The live components as references that read as null once destroyed. The list is
  // kept while the components stay the same, for callers that run every step; a copy
  // held during callbacks stays as it was when a later call makes a new one.
  std::shared_ptr<const std::vector<Ref<Component>>> ComponentRefs() const;
  // Goes up whenever a component is attached or destroyed: a component looked up
  // while it read v is still the answer while it reads v.
  uint64_t ComponentsVersion() const { return componentsVersion_; }
  // The component whose registered type is, or derives from, typeName.
  Component* GetComponentByName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls the named operation on every component of this object that has it.
  void SendMessage(const std::string& method, const std::vector<Value>& args = {});

  template <typename F>
  void VisitHierarchy(bool includeInactive, F&& visit) {
    if (!includeInactive && !activeInHierarchy_) return;
    visit(*this);
    for (Transform* child : transform_.Children())
      child->gameObject()->VisitHierarchy(includeInactive, visit);
  }

  // Finders over the live objects of every loaded scene.
  static GameObject* Find(std::string_view nameOrPath);
  // "Root/Child/Leaf" from the top of the hierarchy; hidden objects too when asked.
  static GameObject* FindByPath(std::string_view path, bool includeInactive);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Transform;
  friend class Engine;

  void OnParentChanged();
  void UpdateActiveInHierarchy();
  void AwakeAndEnable(Component* c);

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool keepOnLoad_ = false;
  bool born_ = false;  // false while its file is still loading
  uint64_t componentsVersion_ = 0;
  mutable std::shared_ptr<const std::vector<Ref<Component>>> componentRefs_;
  mutable uint64_t componentRefsVersion_ = 0;
};

}  // namespace ef
