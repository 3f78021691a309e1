/*
 * Works out from the live canvases which phase the game is in and which buttons a tap would reach.
 * ReadPhase tests the panels in order of precedence and returns at the first match. The two button
 * readers share TapWouldPress, which asks the UI system what lies at a widget's centre:
 * ReadButtons lists the game's known buttons whether or not they can be pressed, while
 * PressableButtons walks the whole scene and keeps just those that can.
 */
#include "game/view/ViewPanels.h"

#include <utility>

#include "game/flow/ButtonDisplay.h"
#include "game/flow/LevelManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/FinishShowcase.h"
#include "game/ui/IoCanvasManager.h"
#include "game/ui/VersusMode.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

namespace stackyard::view {

namespace {

// Whether a tap at the widget's centre would press its button now (shown, on
// top, interactable).
bool TapWouldPress(const UiSystem* ui, const SceneObject* object, glm::vec2& centre) {
    if (!object || !object->activeInTree()) {
        return false;
    }
    const auto* rect = object->FindComponent<UiBox>();
    const auto* button = object->FindComponent<Button>();
    if (!rect || !button || !ui || !rect->laidOut()) {
        return false;
    }
    // The centre is written before the hit test, so a laid-out button covered by another widget
    // still reports where it is. On the earlier returns the caller's value stays as it was.
    centre = rect->screenRect().center();
    return ui->HitTest(centre) == button;
}

}  // namespace

GameView::Phase ReadPhase(const Scene& scene) {
    using Phase = GameView::Phase;
    const IoCanvasManager* versus = scene.TheOne<IoCanvasManager>();
    // The versus canvas is looked at before the main one because its winner panel and its wait
    // take precedence over whatever the main canvas shows. If neither is up, the main canvas
    // decides.
    if (versus && versus->sceneObject().activeInTree()) {
        if (versus->finishRect && versus->finishRect->activeInTree()) {
            return Phase::VersusWinner;
        }
        const VersusMode* mode = scene.FindComponent<VersusMode>();
        if (mode && mode->versus && mode->counting) {
            return Phase::VersusWait;
        }
    }
    const CanvasManager* canvas = scene.TheOne<CanvasManager>();
    if (!canvas) {
        return Phase::Menu;
    }
    // A finish panel on screen outranks a showcase that is still holding, so Decided is returned
    // only before that panel appears.
    if (canvas->finishRect && canvas->finishRect->activeInTree()) {
        // The finish panel offers next level after a win, retry after a loss.
        const bool won = canvas->nextLevelButton && canvas->nextLevelButton->activeFlag();
        return won ? Phase::Complete : Phase::Failed;
    }
    if (const FinishShowcase* showcase = scene.TheOne<FinishShowcase>();
        showcase && showcase->holding()) {
        return Phase::Decided;
    }
    return canvas->countingDown() ? Phase::Countdown : Phase::Menu;
}

void ReadButtons(const Engine& engine, std::vector<GameView::Button>& seen) {
    using Button = GameView::Button;
    size_t count = 0;
    const UiSystem* ui = engine.FindSystem<UiSystem>();
    const auto add = [&](Button::Role role, const SceneObject* object, int price, bool used) {
        // Entries left from the last read are overwritten in place, and the list grows only when
        // they run out. Every field is therefore set again below, and the reference is taken after
        // any growth, which could move the entries.
        if (count == seen.size()) {
            seen.emplace_back();
        }
        Button& button = seen[count++];
        button.role = role;
        if (object) {
            button.name = object->name;  // into the kept string
        } else {
            button.name.clear();
        }
        button.price = price;
        button.used = used;
        // TapWouldPress may return without touching the centre, so it is zeroed first; otherwise a
        // hidden button would keep the position from an earlier read.
        button.centre = glm::vec2(0.0f);
        button.pressable = TapWouldPress(ui, object, button.centre);
    };
    const CanvasManager* canvas = engine.scene.TheOne<CanvasManager>();
    if (canvas) {
        // These buttons get an entry even when the canvas has no object for them, with an empty
        // name and not pressable. Next level is thus at index 0, retry at 1 and tap to play last,
        // whatever the number of shop buttons between.
        add(Button::Role::NextLevel, canvas->nextLevelButton.Get(), 0, false);
        add(Button::Role::Retry, canvas->retryLevelButton.Get(), 0, false);
        if (const LevelManager* levels = engine.scene.TheOne<LevelManager>()) {
            for (const Ref<ButtonDisplay>& entry : levels->buttonList) {
                if (const ButtonDisplay* shop = entry.Get()) {
                    add(Button::Role::Shop, &shop->sceneObject(), shop->myPrice, shop->used);
                }
            }
        }
        add(Button::Role::TapToPlay, canvas->tapToPlayButton.Get(), 0, false);
    }
    // Drops what a longer earlier read left behind: with two live shop buttons count is 5, so a
    // list of 7 loses its last two. Without a main canvas count is 0 and the list ends up empty.
    seen.resize(count);
}

std::vector<GameView::Button> PressableButtons(const Engine& engine) {
    using Button = GameView::Button;
    std::vector<Button> seen;
    const UiSystem* ui = engine.FindSystem<UiSystem>();
    const CanvasManager* canvas = engine.scene.TheOne<CanvasManager>();
    const LevelManager* levels = engine.scene.TheOne<LevelManager>();
    // The game's own role of a widget, as buttons() lists them.
    const auto describe = [&](const SceneObject& object, Button& button) {
        // Other stands unless a match below replaces it. The shop list is checked last, so a
        // widget found there becomes Shop and also gets its price and used flag.
        button.role = Button::Role::Other;
        if (canvas && &object == canvas->nextLevelButton.Get()) {
            button.role = Button::Role::NextLevel;
        } else if (canvas && &object == canvas->retryLevelButton.Get()) {
            button.role = Button::Role::Retry;
        } else if (canvas && &object == canvas->tapToPlayButton.Get()) {
            button.role = Button::Role::TapToPlay;
        }
        if (!levels) {
            return;
        }
        for (const Ref<ButtonDisplay>& entry : levels->buttonList) {
            if (const ButtonDisplay* shop = entry.Get(); shop && &shop->sceneObject() == &object) {
                button.role = Button::Role::Shop;
                button.price = shop->myPrice;
                button.used = shop->used;
            }
        }
    };
    for (const auto& root : engine.scene.roots()) {
        if (!root->activeInTree()) {
            continue;
        }
        // The qualified name is the UI component; the bare name means the view struct inside this
        // function.
        for (const stackyard::Button* widget : root->FindAllInTree<stackyard::Button>()) {
            const SceneObject& object = widget->sceneObject();
            Button button;
            // A fresh entry is made for each widget, so a rejected one leaves nothing behind, and
            // an accepted one already has its centre filled in by the test.
            if (!TapWouldPress(ui, &object, button.centre)) {
                continue;
            }
            button.name = object.name;
            button.pressable = true;
            describe(object, button);
            seen.push_back(std::move(button));
        }
    }
    return seen;
}

}  // namespace stackyard::view
