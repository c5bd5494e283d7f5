/*
 * Keeps the tree of scene objects: each parent owns its children and each object owns its
 * components, while the runtime holds the objects without a parent. Changes to the tree move that
 * ownership first and then tell the runtime, so it sees the finished structure.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(runtime), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children and components go first, while this object is still whole.
  children_.clear();
  components_.clear();
}

bool GameObject::IsQueuedForDestroy(const Component& c) { return c.destroyQueued_; }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  runtime_.RefreshTree(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner is set and the component stored before the runtime hears of it, so the runtime can
  // already reach the object from it.
  c->owner_ = this;
  components_.push_back(std::move(component));
  runtime_.ComponentAdded(*c);
  return c;
}

// Walks one name at a time: "../Door" steps to the parent, then to its first living child called
// Door. An empty path gives this object, and ".." above a root gives null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      at = at->parent_;
      continue;
    }
    const GameObject* next = nullptr;
    for (const auto& c : at->children_)
      if (c->name_ == part && c->alive()) {  // one being torn down is gone
        next = c.get();
        break;
      }
    at = next;
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose is read before the move, since it depends on the old parent.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();

  // Holds the object while neither list owns it; erasing the slot without this would destroy it.
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == this) {
        self = std::move(*it);
        siblings.erase(it);
        break;
      }
  } else {
    self = runtime_.ReleaseRoot(this);
  }
  if (!self) return;  // not attached anywhere yet (a scene being built)
  parent_ = parent;
  if (parent) parent->children_.push_back(std::move(self));
  else runtime_.AdoptRoot(std::move(self));
  transform_.ParentChanged();
  runtime_.StructureChanged();
  if (worldPositionStays) transform_.SetPositionAndRotation(pos, rot);
  runtime_.RefreshTree(*this);
}

void GameObject::SetAsLastSibling() {
  if (!parent_) {
    if (auto self = runtime_.ReleaseRoot(this)) runtime_.AdoptRoot(std::move(self));
    return;
  }
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  // Rotating by one keeps the other siblings in order: A B C with A moved becomes B C A.
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
  runtime_.StructureChanged();  // the drawing order changed
}

}  // namespace lf::platform
