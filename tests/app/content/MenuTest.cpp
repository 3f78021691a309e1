// The shipped menu as a player meets it: the settings panel and what it keeps,
// the shop buttons' three looks, and the level's name on the menu and the
// finish panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/runtime/GameSession.h"
#include "game/events/GameManager.h"
#include "game/flow/ButtonDisplay.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTitle.h"
#include "game/flow/ShopButtonLook.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/SettingsPanel.h"
#include "platform/audio/AudioSystem.h"
#include "platform/services/Haptics.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard::app {
namespace {

// The tests here open a real game session on the shipped content over an in-memory store, press
// widgets by name, and compare labels, colours and stored values with what the player should see.
// Values that must exist at start-up go into the store before it is moved into Menu, because the
// session opens inside Menu's constructor. From then on everything is reached through the
// session's engine. Changes made behind the interface need a frame to run before the widgets are
// read again.
const std::filesystem::path kShipped =
    std::filesystem::path(STACKYARD_FIXTURES) / ".." / ".." / "content";

struct Menu {
    // Takes ownership of the store; without one, the session starts on a new, empty store. The
    // check is EXPECT because gtest's ASSERT macros return from the function, which a constructor
    // can't do.
    explicit Menu(std::unique_ptr<MemoryStore> store = std::make_unique<MemoryStore>()) {
        SessionOptions options;
        options.contentDir = kShipped;
        options.store = std::move(store);
        options.haptics = std::make_unique<Haptics>();
        std::vector<std::string> errors;
        session = GameSession::Open(std::move(options), errors);
        EXPECT_TRUE(session) << (errors.empty() ? "" : errors.front());
        engine().RunFrames(2);
    }
    Engine& engine() { return session->engine(); }
    // The widget of that name on the main canvas, shown or not.
    SceneObject& Widget(const std::string& name) {
        // Passing true brings in hidden boxes too, which lets a test ask for a closed panel. The
        // first match wins, so a name used twice on the canvas needs Child to reach the other one.
        for (UiBox* box : engine().scene.Find("MainCanvas")->FindAllInTree<UiBox>(true)) {
            if (box->sceneObject().name == name) {
                return box->sceneObject();
            }
        }
        // The failure is recorded, and the canvas is returned only because a reference must refer
        // to some object.
        ADD_FAILURE() << "no widget " << name;
        return *engine().scene.Find("MainCanvas");
    }
    // Looks at direct children only, so a deeper widget takes one call per level.
    SceneObject& Child(SceneObject& parent, const std::string& name) {
        for (const auto& child : parent.children()) {
            if (child->name == name) {
                return *child;
            }
        }
        ADD_FAILURE() << parent.name << " has no child " << name;
        return parent;
    }
    // A widget without a Text gives an empty string, so the caller's comparison fails instead of
    // dereferencing null.
    std::string Label(const std::string& name) {
        const Text* text = Widget(name).FindInTree<Text>();
        return text ? text->text : std::string();
    }
    void Click(const std::string& name) {
        // A failed ASSERT leaves only Click, not the test that called it; the frame below is then
        // skipped and the test carries on.
        Button* button = Widget(name).FindComponent<Button>();
        ASSERT_TRUE(button && button->Click()) << name << " can't be pressed";
        engine().RunFrame();
    }
    bool muted() { return engine().FindSystem<AudioSystem>()->backend().muted(); }

    std::unique_ptr<GameSession> session;
};

TEST(MenuTest, TheSettingsTurnSoundAndHapticsOffAndTheChoiceIsKept) {
    struct Case {
        int soundMuted, hapticsOff;  // as stored before the game starts
    };
    // Each case builds its own store and session, so no switch carries over from the case before.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{1, 0}}) {
        // The trace reads sound first, then haptics: "10" is the case stored as muted with haptics
        // on.
        SCOPED_TRACE(std::to_string(c.soundMuted) + std::to_string(c.hapticsOff));
        auto store = std::make_unique<MemoryStore>();
        store->SetInt("SoundMuted", c.soundMuted);
        store->SetInt("HapticsOff", c.hapticsOff);
        Menu menu(std::move(store));
        // The local pointer is empty after the move, so the saved values are read through the
        // engine's store.
        KeyValueStore& saved = *menu.engine().store;
        EXPECT_EQ(menu.muted(), c.soundMuted == 1) << "the sound as it was left";
        EXPECT_EQ(menu.engine().haptics->enabled, c.hapticsOff == 0);

        EXPECT_FALSE(menu.Widget("Settings").activeInTree());
        menu.Click("SettingsButton");
        ASSERT_TRUE(menu.Widget("Settings").activeInTree());
        EXPECT_EQ(menu.Label("Sound"), c.soundMuted ? "Sound: OFF" : "Sound: ON");
        EXPECT_EQ(menu.Label("Haptics"), c.hapticsOff ? "Haptics: OFF" : "Haptics: ON");

        // One press must flip the live state, the stored value and the label together. Stored as
        // 1, the sound starts muted; the press unmutes it, saves 0 and shows "Sound: ON".
        menu.Click("Sound");
        EXPECT_EQ(menu.muted(), c.soundMuted == 0);
        EXPECT_EQ(saved.GetInt("SoundMuted"), c.soundMuted == 0 ? 1 : 0);
        EXPECT_EQ(menu.Label("Sound"), c.soundMuted ? "Sound: ON" : "Sound: OFF");
        menu.Click("Haptics");
        EXPECT_EQ(menu.engine().haptics->enabled, c.hapticsOff == 1);
        EXPECT_EQ(saved.GetInt("HapticsOff"), c.hapticsOff == 0 ? 1 : 0);

        // Switched off, a pulse reaches nobody; the colour tells the state.
        const int pulses = menu.engine().haptics->lightImpacts;
        menu.engine().haptics->LightImpact();
        // Compares the change in the counter, not its total, so earlier pulses don't matter. The
        // press has already flipped the switch: a case stored with hapticsOff 1 now counts one
        // pulse, and one stored with 0 counts none.
        EXPECT_EQ(menu.engine().haptics->lightImpacts - pulses, c.hapticsOff == 1 ? 1 : 0);
        // The panel component sits on the canvas itself, not on the "Settings" widget it opens.
        const SettingsPanel* panel =
            menu.engine().scene.Find("MainCanvas")->FindComponent<SettingsPanel>();
        ASSERT_TRUE(panel);
        EXPECT_EQ(menu.Widget("Haptics").FindComponent<Image>()->color,
                  c.hapticsOff ? panel->onColor : panel->offColor);

        // Another switch of the same sound (the window's M key): the label follows.
        menu.engine().FindSystem<AudioSystem>()->backend().SetMuted(!menu.muted());
        menu.engine().RunFrame();
        // The sound has now been flipped twice, so the label is back to what it was when the panel
        // opened.
        EXPECT_EQ(menu.Label("Sound"), c.soundMuted ? "Sound: OFF" : "Sound: ON");

        menu.Click("Done");
        EXPECT_FALSE(menu.Widget("Settings").activeInTree());
        EXPECT_TRUE(menu.Widget("TapToPlay").activeInTree()) << "back on the menu";
    }
}

TEST(MenuTest, ShopButtonsLookDifferentToBuyTooDearAndOwned) {
    auto store = std::make_unique<MemoryStore>();
    store->SetInt("Money", 120);  // the speed boost costs 100, the carry boost 150
    Menu menu(std::move(store));
    struct Look {
        Color body;
        bool price, owned;
    };
    // Copies the colour and flags out, so a look taken before a purchase can still be compared
    // after the button has changed.
    const auto look = [&](const char* name) {
        SceneObject& button = menu.Widget(name);
        const Image* image = button.FindComponent<Image>();
        EXPECT_EQ(image->color.a, 1.0f) << name << " is opaque";
        return Look{image->color, menu.Child(button, "Price").activeFlag(),
                    menu.Child(button, "Owned").activeFlag()};
    };
    // These references are kept through the purchase and the restart below, so the test relies on
    // the shop buttons outliving a respawn of the level.
    const ShopButtonLook& carry = *menu.Widget("CarryBoost").FindComponent<ShopButtonLook>();
    const ShopButtonLook& speed = *menu.Widget("SpeedBoost").FindComponent<ShopButtonLook>();
    EXPECT_EQ(carry.state(), ShopButtonLook::State::TooDear);
    EXPECT_EQ(speed.state(), ShopButtonLook::State::ToBuy);
    const Look dear = look("CarryBoost");
    const Look toBuy = look("SpeedBoost");
    // The expected colour is read from the component's own field, so recolouring the shipped
    // button doesn't break the test.
    EXPECT_EQ(dear.body, FieldOf<Color>(carry, "tooDearColor"));
    EXPECT_EQ(toBuy.body, FieldOf<Color>(speed, "buyColor"));
    EXPECT_TRUE(dear.price && toBuy.price && !dear.owned && !toBuy.owned);

    // Pays 100 of the 120, leaving 20.
    menu.Click("SpeedBoost");
    EXPECT_EQ(speed.state(), ShopButtonLook::State::Owned);
    const Look owned = look("SpeedBoost");
    EXPECT_EQ(owned.body, FieldOf<Color>(speed, "ownedColor"));
    EXPECT_TRUE(owned.owned && !owned.price) << "OWNED in place of the price";
    EXPECT_EQ(menu.Child(menu.Widget("SpeedBoost"), "Owned").FindComponent<Text>()->text, "OWNED");
    EXPECT_NE(owned.body, dear.body);
    EXPECT_NE(owned.body, toBuy.body);

    // A new spawn of the level sells the boost again (20$ left: too dear now).
    menu.engine().scene.TheOne<CanvasManager>()->RestartGame();
    menu.engine().RunFrames(2);
    // Ownership is gone but the money stays spent: 20 is below the price of 100, so the state is
    // TooDear and not ToBuy.
    EXPECT_EQ(speed.state(), ShopButtonLook::State::TooDear);
    EXPECT_TRUE(look("SpeedBoost").price);
    EXPECT_FALSE(look("SpeedBoost").owned);
}

TEST(MenuTest, TheLevelsNameIsOnTheMenuAndTheFinishPanel) {
    auto store = std::make_unique<MemoryStore>();
    store->SetInt("Level", 11);  // the last of the twelve: the next is the first again
    Menu menu(std::move(store));
    // The stored level counts from 0 and the label from 1, so 11 reads as "Level 12".
    EXPECT_EQ(menu.Label("LevelName"), "Level 12: High Deck");

    menu.engine().scene.TheOne<GameManager>()->StartGame();
    menu.engine().scene.TheOne<GameManager>()->LevelComplete();
    menu.engine().RunSeconds(1.8);  // the house on show, then the panel
    // "LevelName" exists on both the menu and the finish panel, so this one is reached step by
    // step from "Finish" instead of by a search of the whole canvas.
    SceneObject& safe = menu.Child(menu.Widget("Finish"), "Safe");
    EXPECT_EQ(menu.Child(safe, "LevelName").FindComponent<Text>()->text, "High Deck");
    EXPECT_EQ(menu.Label("Detail"), "Next: First Hut");

    menu.Click("NextLevel");
    menu.engine().RunFrame();
    // The number goes on counting while the names wrap round: stored level 12 is shown as 13 but
    // uses the first of the twelve levels.
    EXPECT_EQ(menu.Label("LevelName"), "Level 13: First Hut");

    // Twelve names, no two alike, each short enough for its line.
    const LevelManager& levels = *menu.engine().scene.TheOne<LevelManager>();
    std::vector<std::string> names;
    for (const Ref<SceneObject>& level : levels.levelPrefabsList) {
        const LevelTitle* title = level->FindComponent<LevelTitle>();
        // Must be ASSERT, since the lines below dereference the title.
        ASSERT_TRUE(title) << level->name << " has a name for the player";
        EXPECT_LE(title->title.size(), LevelTitle::kMaxLength);
        // Counts among the names gathered so far, so it has to come before the push_back;
        // afterwards each title would find itself.
        EXPECT_EQ(std::count(names.begin(), names.end(), title->title), 0) << title->title;
        names.push_back(title->title);
    }
    EXPECT_EQ(names.size(), 12u);
}

}  // namespace
}  // namespace stackyard::app
