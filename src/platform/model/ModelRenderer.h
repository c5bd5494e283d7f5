#pragma once
// Shows a model on its scene object: the model's nodes become child objects
// (bones, props, anchors) placed as the model places them, each part drawn
// by a MeshRenderer, and the model's clips join the Animator on this object
// or the nearest one above it, so its states can name them ("clip": "Walk").
// Their tracks then name the nodes from the Animator's object ("Model/Hips"),
// and every character showing the model shares one copy of them.
//
//   {"type": "ModelRenderer", "model": "guard"}
//
// The nodes are built as soon as the scene file has given the model, so
// references elsewhere in the scene may name them ("./Hips/Spine/Chest").
// A clip of the Animator's own with the same name as a model's plays along
// with it: a scene can add tracks to a model's clip (for example moving a
// hit volume with a swing).
//
// The animator poses the nodes in the model's Skeleton. With `poseAllNodes`
// (the default) every node's object follows the pose in the scene. A crowd
// of characters sets it false: the parts are then drawn where the skeleton
// says, and only the nodes something reads follow in the scene: those
// carrying a component or an object the model did not give them, those
// code keeps there (a hand's IK target, a solved limb), those listed in
// `exposedNodes` (paths below the model's top, "Hips/Spine/Chest"), and
// the nodes above them.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/model/Model.h"

namespace lf::platform {

class Skeleton;

class ModelRenderer : public Component {
  LF_COMPONENT(ModelRenderer)
 public:
  Asset<Model> model;
  bool poseAllNodes = true;
  std::vector<std::string> exposedNodes;

  void Reflect(Fields& f) override;
  void OnAfterDeserialize() override;

  // Builds the nodes now (when code set `model` after the object woke).
  void Build();
  // The objects made for the model's nodes, in the model's order.
  const std::vector<Ref<GameObject>>& nodes() const { return nodes_; }
  // The nodes' pose; null until the model is built.
  Skeleton* skeleton() const { return skeleton_.get(); }

 protected:
  void Awake() override;

 private:
  void MergeClips();
  void ExposeListedNodes();

  const Model* built_ = nullptr;
  bool merged_ = false;
  std::vector<Ref<GameObject>> nodes_;
  std::shared_ptr<Skeleton> skeleton_;
};

}  // namespace lf::platform
