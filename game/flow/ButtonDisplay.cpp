/*
 * Sells one boost from a shop button. ResetMe shows the price and enables the button if the
 * LevelManager's balance covers it; ButtonAction checks again, applies the boost to the player,
 * takes the price and has the manager refresh its buttons.
 */
#include "game/flow/ButtonDisplay.h"

#include <string>

#include "game/carriers/PlayerDisplay.h"
#include "game/flow/LevelManager.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace stackyard {

void ButtonDisplay::Describe(Describer<ButtonDisplay>& d) {
    d.Field("collectBoost", &ButtonDisplay::collectBoost)
        .Field("_player", &ButtonDisplay::_player)
        .Field("myPrice", &ButtonDisplay::myPrice)
        .AtLeast(0)  // a negative price would add coins instead of taking them
        .Field("myPriceText", &ButtonDisplay::myPriceText)
        .Field("used", &ButtonDisplay::used)
        .Operation("ResetMe", &ButtonDisplay::ResetMe)
        .Operation("ButtonAction", &ButtonDisplay::ButtonAction);
}

void ButtonDisplay::ResetMe() {
    // A sold button is left disabled, whatever the balance, for as long as `used` is set.
    if (used) {
        return;
    }
    LevelManager* levels = scene().TheOne<LevelManager>();
    if (Button* button = FindComponent<Button>(); button && levels) {
        button->interactable = levels->myMoney >= myPrice;
    }
    if (Text* label = myPriceText.Get()) {
        label->text = std::to_string(myPrice) + "$";
    }
}

void ButtonDisplay::ButtonAction() {
    LevelManager* levels = scene().TheOne<LevelManager>();
    if (!levels) {
        return;
    }
    _player = levels->_player;
    // Checked again because ButtonAction can also be run as an operation, whatever state the
    // button is in. A balance equal to the price is enough.
    if (levels->myMoney < myPrice) {
        return;
    }
    PlayerDisplay* player = _player.Get();
    if (!player) {
        return;  // nothing to apply a boost to: charge nothing
    }
    if (collectBoost) {
        player->maxCollectCount = 30;
        player->fillExponent = 2;
        if (SceneObject* tank = player->myTank.Get()) {
            tank->transform.SetLocalScale(tank->transform.localScale() * 2.0f);
        }
    } else {
        player->movementSpeed = 2.0f;
    }
    levels->DecreaseMoney(myPrice);
    if (Button* button = FindComponent<Button>()) {
        button->interactable = false;
    }
    // Set before the refresh: if that reaches this button, ResetMe returns early and cannot enable
    // it again.
    used = true;
    levels->ResetButtons();
}

}  // namespace stackyard
