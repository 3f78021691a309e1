#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runtime/GameSession.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace stackyard::app {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(STACKYARD_FIXTURES) / "../../content";

double Luminance(const Color& c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a label is read against: its outline when it has one, else the
// nearest plain panel it sits on (over black where the panel is see-through,
// as every dimmed panel of the game is dark); nothing when it stands on the world.
const Color* Behind(const SceneObject& label, const TextLook& look, Color& composed) {
    if (look.outlined()) {
        return &look.outlineColor;
    }
    for (const SceneObject* at = &label; at; at = at->parent()) {
        const Image* panel = at->FindComponent<Image>();
        if (panel && !panel->sprite && panel->color.a >= 0.6f) {
            composed = {panel->color.r * panel->color.a, panel->color.g * panel->color.a,
                        panel->color.b * panel->color.a, 1.0f};
            return &composed;
        }
    }
    return nullptr;
}

TEST(TextContrastTest, EveryLabelReadsAtFourAndAHalfToOneAgainstWhatLiesBehindIt) {
    SessionOptions options;
    options.contentDir = kShipped;
    std::vector<std::string> errors;
    auto session = GameSession::Open(std::move(options), errors);
    ASSERT_NE(session, nullptr) << (errors.empty() ? "" : errors.front());
    session->engine().RunFrames(2);  // the level and its world labels are in place

    int checked = 0;
    const auto check = [&](const SceneObject& object, const Color& color, const TextLook& look) {
        ++checked;
        Color composed;
        const Color* behind = Behind(object, look, composed);
        if (!behind) {
            ADD_FAILURE() << object.name << " stands on the world with no outline";
            return;
        }
        EXPECT_GE(Contrast(color, *behind), 4.5) << object.name;
    };
    for (const auto& root : session->engine().scene.roots()) {
        for (const Text* text : root->FindAllInTree<Text>(true)) {
            check(text->sceneObject(), text->color, *text);
        }
        for (const RichText* text : root->FindAllInTree<RichText>(true)) {
            check(text->sceneObject(), text->color, *text);
        }
    }
    EXPECT_GT(checked, 30);
}

}  // namespace
}  // namespace stackyard::app
