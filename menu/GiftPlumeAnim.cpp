/*
 * Waits for the one-shot animation to finish, then swaps its own object for the reward popup;
 * without an animation it does nothing.
 */
#include "menu/GiftPlumeAnim.h"

#include "menu/MenuUi.h"
#include "platform/anim/OneShotAnimation.h"
#include "platform/engine/GameObject.h"

void GiftPlumeAnim::Created() {
    m_animation = gameObject().GetComponent<dk::OneShotAnimation>();
}

void GiftPlumeAnim::EveryFrame() {
    if (!m_animation || !m_animation->IsFinished())
        return;
    menu_ui::SetShown(_rewardPopup, true);
    gameObject().SetActive(false);
    m_animation->Reset();
}
