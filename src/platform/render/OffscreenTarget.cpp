/*
 * Builds a framebuffer from two renderbuffers, RGBA8 colour and packed depth-stencil, and owns the
 * three GL names until destruction. Create and the destructor both call GL, so the context that
 * holds these names must be current for each.
 */
#include "platform/render/OffscreenTarget.h"

#include <epoxy/gl.h>

#include "platform/core/Format.h"

namespace lf::platform {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, std::string* error) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  // Checked before anything is generated, so a refused size leaves no GL state changed.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    if (error) *error = Format("offscreen size {}x{} is outside 1..{}", width, height, maxSize);
    return nullptr;
  }
  std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
  t->width_ = width;
  t->height_ = height;
  GLint previous = 0;
  // Remembered so that the caller's framebuffer can be bound again after the setup.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &t->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
  glGenRenderbuffers(1, &t->colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->colour_);
  glGenRenderbuffers(1, &t->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Restored before the status is judged, so success and failure both leave the caller's binding
  // in place.
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = Format("offscreen framebuffer {}x{} incomplete (status {})", width, height, status);
    // Dropping `t` runs the destructor, which deletes the names made so far.
    return nullptr;
  }
  return t;
}

OffscreenTarget::~OffscreenTarget() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

}  // namespace lf::platform
