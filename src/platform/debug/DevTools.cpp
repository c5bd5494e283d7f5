/*
 * Runs the Dear ImGui side of the in-game inspector: its context, its SDL and OpenGL backends, and
 * the order of calls for each frame. SetOpen() only sets flags; the context is made by Start() on
 * the first Draw() while open. From then on HandleEvent() feeds events to ImGui and reports which
 * ones the interface keeps, and Draw() builds the panels and renders them to the window. An object
 * selected before that first frame waits in pendingSelection_.
 */
#include "platform/debug/DevTools.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/debug/DevToolsPanels.h"
#include "platform/render/Window.h"

namespace lf::platform {

struct DevTools::State {
  ImGuiContext* context = nullptr;
  DevToolsPanels panels;
  // Where the events last put the pointer: the backend asks the system,
  // which knows nothing while the window lacks focus.
  bool pointerKnown = false;
  ImVec2 pointer{0, 0};
};

DevTools::DevTools(Window& window) : window_(window) {}

DevTools::~DevTools() {
  if (!state_) return;
  // The backends shut down the data of the current context, so it must be made current first and
  // destroyed last.
  ImGui::SetCurrentContext(state_->context);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(state_->context);
}

bool DevTools::Start() {
  if (window_.glEs()) {
    Log::Error("inspector: it draws with desktop OpenGL, and this window has an OpenGL ES context");
    return false;
  }
  // Held in a local until both backends run, so a set state_ means an interface ready to draw.
  auto state = std::make_unique<State>();
  state->context = ImGui::CreateContext();
  ImGui::SetCurrentContext(state->context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the game
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 0;
  ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.9f;  // the game shows through a little
  if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window_.sdlWindow()), SDL_GL_GetCurrentContext()) ||
      !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    Log::Error("inspector: the interface could not start on this window");
    ImGui::DestroyContext(state->context);
    return false;
  }
  state_ = std::move(state);
  return true;
}

void DevTools::SetOpen(bool open) {
  open_ = open;
  profile_.SetEnabled(open);
}

void DevTools::Select(GameObject* object) {
  pendingSelection_ = Ref<GameObject>(object);
  if (state_) state_->panels.Select(object);
}

GameObject* DevTools::selected() const {
  if (state_) return state_->panels.selected();
  return pendingSelection_.get();
}

bool DevTools::HandleEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  // Tested before the open check, since this key also opens the inspector. Repeats are ignored
  // here so that holding the key does not flip it back and forth.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
    SetOpen(!open_);
    return true;
  }
  if (!open_ || !state_) return false;
  ImGui::SetCurrentContext(state_->context);
  ImGui_ImplSDL2_ProcessEvent(&e);
  if (e.type == SDL_MOUSEMOTION) state_->pointer = {float(e.motion.x), float(e.motion.y)};
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) state_->pointer = {float(e.button.x), float(e.button.y)};
  if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) state_->pointerKnown = true;
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
  }
}

void DevTools::Draw(Runtime& rt) {
  if (!open_) return;
  if (!state_ && !Start()) {
    // Closing after a failed start keeps the attempt and its error message from repeating every
    // frame; opening it again tries once more.
    SetOpen(false);
    return;
  }
  ImGui::SetCurrentContext(state_->context);
  if (GameObject* wanted = pendingSelection_.get()) {
    state_->panels.Select(wanted);
    // Handed over once; left in place it would undo a later pick in the tree on every frame.
    pendingSelection_ = nullptr;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // This has to sit between the backend's NewFrame, which sets MousePos, and ImGui's own, which
  // reads it.
  if (state_->pointerKnown && !ImGui::IsMousePosValid(&io.MousePos)) io.MousePos = state_->pointer;
  ImGui::NewFrame();
  if (state_->panels.Draw(rt, profile_)) edited_ = true;
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace lf::platform
