#include "platform/model/ModelRenderer.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(ModelRenderer)

void ModelRenderer::Reflect(Fields& f) {
  LF_FIELD(f, model);
  LF_FIELD(f, poseAllNodes);
  LF_FIELD(f, exposedNodes);
}

void ModelRenderer::OnAfterDeserialize() {
  Build();
  // An Animator above this object or listed before this component is there
  // already; one listed after it gets the clips when this component wakes,
  // before the Animator does.
  MergeClips();
}

void ModelRenderer::Awake() {
  Build();
  MergeClips();
}

void ModelRenderer::Build() {
  const Model* m = model.get();
  if (!m || m == built_) return;
  if (built_) {
    Log::Error("ModelRenderer on \"{}\": already shows a model; \"{}\" is not built over it", gameObject().path(),
               model.name());
    return;
  }
  built_ = m;
  Runtime& rt = gameObject().runtime();
  nodes_.clear();
  std::vector<GameObject*> made;
  made.reserve(m->nodes.size());
  for (const ModelNode& n : m->nodes) {
    GameObject* parent = n.parent >= 0 && size_t(n.parent) < made.size() ? made[size_t(n.parent)] : &gameObject();
    GameObject* o = rt.CreateObject(n.name, parent);
    o->layer = gameObject().layer;
    Transform& t = o->transform();
    t.SetLocalPosition(n.position);
    t.SetLocalRotation(n.rotation);
    t.SetLocalScale(n.scale);
    for (const ModelPart& part : n.parts) {
      auto* r = o->AddComponent<MeshRenderer>();
      r->mesh = MeshShape::Custom(part.name, part.mesh);
      r->color = part.color;
      r->emissive = part.emissive;
      r->material = part.material;
    }
    made.push_back(o);
    nodes_.emplace_back(o);
  }
  std::vector<int> parents;
  parents.reserve(m->nodes.size());
  for (const ModelNode& n : m->nodes) parents.push_back(n.parent);
  skeleton_ = std::make_shared<Skeleton>(gameObject(), made, std::move(parents));
}

namespace {

// One copy of a model's clips for each place below an animator that shows
// it: a thousand guards share one set of keys.
std::shared_ptr<const std::vector<AnimationClip>> ClipsFor(const std::shared_ptr<const Model>& model,
                                                           const std::string& prefix) {
  struct Entry {
    std::weak_ptr<const Model> model;
    std::weak_ptr<const std::vector<AnimationClip>> clips;
  };
  static std::map<std::pair<const Model*, std::string>, Entry> cache;
  Entry& e = cache[{model.get(), prefix}];
  if (auto clips = e.clips.lock(); clips && e.model.lock() == model) return clips;
  auto clips = std::make_shared<std::vector<AnimationClip>>(model->clips);
  if (!prefix.empty())
    for (AnimationClip& c : *clips)
      for (AnimationTrack& t : c.tracks) t.path = prefix + t.path;
  e = {model, clips};
  return clips;
}

}  // namespace

void ModelRenderer::MergeClips() {
  Animator* animator = gameObject().GetComponentInParent<Animator>();
  if (!built_ || !animator || merged_ || model.get() != built_) return;
  merged_ = true;
  // Tracks name nodes from the animator's object: the path down to this one comes first.
  std::string prefix;
  for (const GameObject* o = &gameObject(); o && o != &animator->gameObject(); o = o->parent())
    prefix = o->name() + "/" + prefix;
  animator->AddSharedClips(ClipsFor(model.shared(), prefix));
  animator->AddSkeleton(skeleton_);
  skeleton_->SetEveryBoneInScene(poseAllNodes);
  if (poseAllNodes) return;
  ExposeListedNodes();
  // The parts are drawn where the pose puts them, whether or not their
  // node's transform follows.
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (GameObject* o = nodes_[i].get())
      for (MeshRenderer* r : o->GetComponents<MeshRenderer>()) r->PlaceBy(skeleton_, int(i));
}

void ModelRenderer::ExposeListedNodes() {
  const Model* m = built_;
  for (const std::string& path : exposedNodes) {
    int found = -1;
    for (size_t i = 0; i < m->nodes.size() && found < 0; ++i)
      if (m->PathOf(int(i)) == path) found = int(i);
    if (found < 0) {
      Log::Error("ModelRenderer on \"{}\": exposedNodes names \"{}\", which model \"{}\" has no node at", gameObject().path(),
                 path, model.name());
      continue;
    }
    skeleton_->KeepInScene(found);
  }
}

}  // namespace lf::platform
