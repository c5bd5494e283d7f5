/*
 * Works out each frame whether the level is in play and passes the answer to the runtime's pointer
 * capture, if there is one. Disabling the component withdraws the request, since its per-frame
 * update no longer runs to do so.
 */
#include "ui/PlayPointerCapture.h"

#include "levels/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/PointerCapture.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf {

LF_REGISTER_COMPONENT(PlayPointerCapture)

bool PlayPointerCapture::Playing() {
  GameManager* gm = GameManager::ins.get();
  UIManager* ui = UIManager::ins.get();
  if (!gm || !ui) return false;
  PlayerController* player = gm->playerController.get();
  // A time scale of 0 counts as not in play; a briefing canvas that is not linked counts as
  // closed.
  return player && player->isControllable && gm->gameObject().runtime().time().timeScale > 0 && !ui->gameEnded &&
         !(ui->StartCanvas && ui->StartCanvas->activeInHierarchy());
}

void PlayPointerCapture::LateUpdate() {
  if (auto* capture = gameObject().runtime().Get<platform::PointerCapture>()) capture->Want(Playing());
}

void PlayPointerCapture::OnDisable() {
  if (auto* capture = gameObject().runtime().Get<platform::PointerCapture>()) capture->Want(false);
}

}  // namespace lf
