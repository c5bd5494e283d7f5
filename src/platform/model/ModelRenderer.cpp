#include "platform/model/ModelRenderer.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(ModelRenderer)

void ModelRenderer::Reflect(Fields& f) { f.field("model", model); }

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
    }
    made.push_back(o);
    nodes_.emplace_back(o);
  }
}

void ModelRenderer::MergeClips() {
  const Model* m = built_;
  Animator* animator = gameObject().GetComponentInParent<Animator>();
  if (!m || !animator || merged_) return;
  merged_ = true;
  // Tracks name nodes from the animator's object: the path down to this one comes first.
  std::string prefix;
  for (const GameObject* o = &gameObject(); o && o != &animator->gameObject(); o = o->parent())
    prefix = o->name() + "/" + prefix;
  for (AnimationClip clip : m->clips) {
    if (!prefix.empty())
      for (AnimationTrack& t : clip.tracks) t.path = prefix + t.path;
    auto own = std::find_if(animator->clips.begin(), animator->clips.end(),
                            [&](const AnimationClip& c) { return c.name == clip.name; });
    if (own == animator->clips.end()) {
      animator->clips.push_back(std::move(clip));
      continue;
    }
    // The scene's tracks come last, so they win where both key the same thing.
    const float length = std::max(own->Duration(), clip.Duration());
    own->tracks.insert(own->tracks.begin(), clip.tracks.begin(), clip.tracks.end());
    own->length = length;
  }
}

}  // namespace lf::platform
