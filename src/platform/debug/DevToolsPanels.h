#pragma once
// The inspector's panels, drawn inside its interface frame: objects, the
// selected object's components, the store, the log and the frame times.
#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace lf::platform {

class Component;
class FrameProfile;
class Runtime;

class DevToolsPanels {
 public:
  void Select(GameObject* object) {
    selected_ = Ref<GameObject>(object);
    reveal_ = object != nullptr;
  }
  GameObject* selected() const { return selected_.get(); }
  // True when something was changed by hand this frame.
  bool Draw(Runtime& rt, FrameProfile& profile);

 private:
  bool ObjectTree(Runtime& rt);
  bool TreeNode(GameObject& o);
  bool SelectedObject();
  bool ComponentFields(Component& c, int index);
  void StoreKeys();
  void LogLines();
  void FrameTimes(const FrameProfile& profile);

  Ref<GameObject> selected_;
  bool reveal_ = false;  // open the tree down to the selection once
  char treeFilter_[64] = {};
  char storeFilter_[64] = {};
  char logFilter_[64] = {};
  bool showDebug_ = true, showWarnings_ = true, showErrors_ = true;
  // Text being typed into a field, by "<component>/<field>", and the last
  // refusal of each field's edit.
  std::map<std::string, std::string> typing_;
  std::map<std::string, std::string> refusals_;
};

}  // namespace lf::platform
