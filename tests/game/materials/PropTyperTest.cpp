/*
 * Checks how a piece gets its kind and material on its first active frame, and how painting
 * changes it later. Flags are turned into a kind, the kind picks a material from the level's list,
 * and the renderer, if there is one, is dressed in it. Pieces are filled in while inactive,
 * because the first active frame reads those fields.
 */
#include <gmock/gmock.h>

#include "game/materials/PropTyper.h"
#include "platform/render/ShapeRenderer.h"
#include "tests/game/GameWorld.h"

namespace stackyard {
namespace {

using testing::GameWorld;

// A live object, filled in before its first activation as zones and carriers do.
PropTyper& MakeTyped(GameWorld& w, bool withRenderer) {
    // Returned still inactive; the caller sets the fields and then activates it.
    SceneObject& object = w.engine.scene.CreateObject("Typed");
    object.SetActiveFlag(false);
    if (withRenderer) {
        object.AttachComponent<ShapeRenderer>();
    }
    return object.AttachComponent<PropTyper>();
}

TEST(PropTyperTest, FirstActiveFrameTurnsFlagsIntoAKindAndDressesTheRenderer) {
    // Where the expected material comes from: the level's list, the piece's own field, or the
    // renderer, which keeps what it had.
    enum Look { kLevelMaterial, kAuthored, kOwn };
    struct Case {
        const char* name;
        bool brick, metal, wood;
        int given;
        bool renderer;
        bool authored;
        int kind;
        Look look;
    };
    // Where several flags are set, wood beats metal and metal beats brick, and a flag overrides
    // the given kind: brick with a given kWood ends as kBrick. Without flags the given kind
    // stands.
    const Case cases[] = {
        {"brick and wood: wood wins", true, false, true, 0, true, false, kWood, kLevelMaterial},
        {"all three: wood wins", true, true, true, 3, true, false, kWood, kLevelMaterial},
        {"brick and metal: metal wins", true, true, false, 0, true, false, kMetal, kLevelMaterial},
        {"no flag keeps the zone's kind", false, false, false, kMetal, true, false, kMetal,
         kLevelMaterial},
        {"paint with an authored material", false, false, false, kPaint, true, true, kPaint,
         kAuthored},
        {"paint without one", false, false, false, kPaint, true, false, kPaint, kOwn},
        {"no renderer", true, false, false, kWood, false, false, kBrick, kLevelMaterial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld w;
        w.Start();
        PropTyper& typing = MakeTyped(w, c.renderer);
        auto own = std::make_shared<Material>();
        // The renderer gets a material of its own first, so being left alone can be told from
        // being dressed.
        if (Renderer* renderer = typing.FindComponent<Renderer>()) {
            renderer->assetMaterial = own;
        }
        auto authored = std::make_shared<Material>();
        typing.brick = c.brick;
        typing.metal = c.metal;
        typing.wood = c.wood;
        typing.myIndex = c.given;
        typing.myMaterial = c.authored ? authored : nullptr;
        // The frame runs while the piece is hidden and must leave the kind as given.
        w.engine.RunFrame();
        EXPECT_EQ(typing.myIndex, c.given) << "nothing happens while inactive";
        typing.sceneObject().SetActiveFlag(true);
        w.engine.RunFrame();

        EXPECT_EQ(typing.myIndex, c.kind);
        // The level list is indexed by kind only for the first look. For kOwn the field stays null
        // while the renderer keeps its material, hence the separate check below.
        const AssetRef<Material> expected =
            c.look == kLevelMaterial ? w.levels->materialList[static_cast<size_t>(c.kind)]
            : c.look == kAuthored    ? authored
                                     : nullptr;
        EXPECT_EQ(typing.myMaterial, expected);
        if (Renderer* renderer = typing.FindComponent<Renderer>()) {
            EXPECT_EQ(typing.myRenderer.Get(), renderer);
            EXPECT_EQ(renderer->assetMaterial, c.look == kOwn ? own : expected);
        } else {
            EXPECT_FALSE(typing.myRenderer);
        }
    }
}

TEST(PropTyperTest, PaintMeOnceSwapsTheHouseMaterialOrTweensTheOwnColour) {
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    for (const bool materialMode : {true, false}) {
        SCOPED_TRACE(materialMode ? "material mode" : "colour mode");
        GameWorld w;
        w.Start();
        auto house0 = std::make_shared<Material>();
        auto house1 = std::make_shared<Material>();
        w.levels->materialMode = materialMode;
        // Index 1 means green or house1 and index 0 means red or house0, so the result tells which
        // index was used.
        w.levels->houseColorList = {red, green};
        w.levels->houseMaterialList = {house0, house1};
        PropTyper& piece = MakeTyped(w, true);
        piece.colorIndex = 1;
        piece.sceneObject().SetActiveFlag(true);
        w.engine.RunFrame();
        Renderer& renderer = *piece.FindComponent<Renderer>();
        const AssetRef<Material> levelBrick = w.levels->materialList[kBrick];
        ASSERT_EQ(renderer.assetMaterial, levelBrick);

        // Counted beforehand, since only the difference shows whether painting started a tween.
        const size_t tweensBefore = w.engine.tweens.activeCount();
        piece.PaintMe();
        EXPECT_TRUE(piece.painted);
        // A second paint that took effect would bring red or house0, which the checks after the
        // wait would catch.
        piece.colorIndex = 0;
        piece.PaintMe();  // painted already: the new index is never used
        if (materialMode) {
            EXPECT_EQ(renderer.assetMaterial, house1) << "swapped at once";
            EXPECT_EQ(w.engine.tweens.activeCount(), tweensBefore);
        } else {
            EXPECT_EQ(renderer.color(), Color::White()) << "a tween, not a jump";
        }
        // Long enough for the colour tween to finish; in material mode it shows that nothing
        // changes the swap afterwards.
        w.engine.RunSeconds(1.05);
        if (materialMode) {
            EXPECT_EQ(renderer.assetMaterial, house1);
        } else {
            EXPECT_EQ(renderer.color(), green);
            // The renderer's colour must change without writing to the material, which other
            // bricks of the level share.
            EXPECT_EQ(levelBrick->color, Color::White()) << "the shared level material is kept";
        }
    }
}

TEST(PropTyperTest, PaintMeWithoutARendererOnlyMarksThePiece) {
    GameWorld w;
    w.Start();
    // The colour list has an entry, so the renderer is what this piece lacks. Painting is called
    // before any frame has run on it and must still set the mark.
    w.levels->houseColorList = {Color::Black()};
    PropTyper& piece = MakeTyped(w, false);
    piece.sceneObject().SetActiveFlag(true);
    piece.PaintMe();
    EXPECT_TRUE(piece.painted);
}

}  // namespace
}  // namespace stackyard
