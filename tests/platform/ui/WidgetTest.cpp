/*
 * Exercises the slider, dropdown, input field and rich text through what a user would see or do.
 * Apart from the rich text test, which needs no scene, the tests build a UiTestScene, feed it
 * pointer input or direct calls and run frames. They then read the widget's value and the box or
 * text it drives. A linked text is brought up to date by a frame, so the tests run one before
 * reading it.
 */
#include <gtest/gtest.h>

#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "tests/platform/ui/UiTestScene.h"

namespace stackyard {
namespace {

TEST(WidgetTest, ASliderFollowsTheDragAndDrivesItsFill) {
    UiTestScene scene;
    SceneObject& object = scene.Widget("slider", nullptr, {0, 0}, {400, 40});  // x 340..740
    auto& slider = object.AttachComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    auto& fill = *scene.Widget("fill", &object).FindComponent<UiBox>();
    // Stretched over the whole slider at first. The slider then narrows it in proportion to its
    // value.
    fill.anchorLow = {0, 0};
    fill.anchorHigh = {1, 1};
    fill.addedSize = {0, 0};
    slider.fillRect = fill;
    std::vector<float> heard;
    slider.AddListener([&](float v) { heard.push_back(v); });

    // 100 into a width of 400 is a quarter of the range 0 to 10, which is 2.5.
    scene.engine.input.PressPointer({440, 960});
    scene.engine.RunFrame();
    // The pointer also leaves the slider vertically, and the drag still holds. The release at the
    // same spot changes no value, so only two are heard.
    scene.engine.input.MovePointer({2000, 0});  // dragging past the end clamps
    scene.engine.RunFrame();
    scene.engine.input.ReleasePointer({2000, 0});
    scene.engine.RunFrame();
    EXPECT_EQ(heard, (std::vector<float>{3, 10}));  // 2.5 rounds to 3
    EXPECT_EQ(fill.screenRect().size.x, 400.0f);

    slider.SetValue(5);
    scene.engine.RunFrame();
    // Value 5 of 10 gives half of the 400 width.
    EXPECT_EQ(fill.screenRect().size.x, 200.0f);
}

TEST(WidgetTest, ADropdownStepsThroughItsOptionsIntoItsCaption) {
    UiTestScene scene;
    SceneObject& object = scene.Widget("country", nullptr, {0, 0}, {300, 80});
    auto& dropdown = object.AttachComponent<Dropdown>();
    dropdown.options = {"TR", "DE", "US"};
    dropdown.value = 2;
    auto& caption = scene.Widget("caption", &object).AttachComponent<Text>();
    dropdown.captionText = caption;
    scene.engine.RunFrame();
    EXPECT_EQ(caption.text, "US");
    // The value was 2, the last option, so stepping on wraps round to 0.
    scene.Tap({540, 960});
    EXPECT_EQ(dropdown.value, 0);
    EXPECT_EQ(caption.text, "TR");
    // An index past the end is held to the last option instead of wrapping.
    dropdown.SetValue(9);
    EXPECT_EQ(dropdown.selectedText(), "US");
}

TEST(WidgetTest, AnInputFieldTakesTypingOnlyWhileFocused) {
    UiTestScene scene;
    SceneObject& object = scene.Widget("nick", nullptr, {0, 0}, {300, 80});
    auto& field = object.AttachComponent<InputField>();
    field.placeholder = "Nickname";
    field.maxLength = 4;
    auto& shown = scene.Widget("text", &object).AttachComponent<Text>();
    field.textComponent = shown;
    // The field has not been tapped yet, so this is dropped and the placeholder stays.
    field.Append("ignored");
    scene.engine.RunFrame();
    EXPECT_EQ(shown.text, "Nickname");

    scene.Tap({540, 960});
    field.Append("Zö");
    // "Zö" already takes three of the four bytes, so only the "e" fits.
    field.Append("ey!");
    EXPECT_EQ(field.text, "Zöe");  // the limit counts bytes: ö is two
    field.Backspace();
    EXPECT_EQ(field.text, "Zö");
    // Removes both bytes of the ö at once, leaving no half character behind.
    field.Backspace();
    EXPECT_EQ(field.text, "Z");

    scene.Tap({10, 10});  // a press elsewhere ends the typing
    field.Append("x");
    scene.engine.RunFrame();
    EXPECT_EQ(shown.text, "Z");
}

TEST(WidgetTest, RichTextSplitsIntoStyledRuns) {
    RichText label;
    label.color = {1, 1, 1, 0.5f};
    struct Case {
        std::string text;
        std::vector<RichText::Run> runs;
    };
    // A colour tag without its own alpha keeps the label's 0.5. One with an alpha is multiplied by
    // it: hex 80 is 128, so 128 / 255 * 0.5 is about 0.25. Closing a nested colour returns to the
    // one around it.
    const Color half{1, 1, 1, 0.5f};
    const Case cases[] = {
        {"120$", {{"120$", half}}},
        {"<color=#FF0000>3</color>/12", {{"3", {1, 0, 0, 0.5f}}, {"/12", half}}},
        {"<b>Go <color=#00FF0080>now</color></b>!",
         {{"Go ", half, true}, {"now", {0, 1, 0, 128.0f / 255.0f * 0.5f}, true}, {"!", half}}},
        {"<color=red>a<color=blue>b</color>c</color>",
         {{"a", {1, 0, 0, 0.5f}}, {"b", {0, 0, 1, 0.5f}}, {"c", {1, 0, 0, 0.5f}}}},
        // Tags that don't parse are shown as written.
        {"a<3 <color=#XYZ>b</b>", {{"a<3 <color=#XYZ>b</b>", half}}},
    };
    for (const Case& c : cases) {
        label.text = c.text;
        EXPECT_EQ(label.Runs(), c.runs) << c.text;
    }
    label.text = "<color=#FF0000>3</color>/12";
    EXPECT_EQ(label.PlainText(), "3/12");
}

}  // namespace
}  // namespace stackyard
