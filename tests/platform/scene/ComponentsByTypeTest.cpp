#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// An abstract base with two classes on it, one of which also has an interface
// that is not a component, and an unrelated class.
class Piece : public Component {};
class Marker {
public:
    virtual ~Marker() = default;
    int mark = 0;
};
class Rook final : public Piece, public Marker {
    STACKYARD_COMPONENT(Rook)
};
class Pawn final : public Piece {
    STACKYARD_COMPONENT(Pawn)
};
class Note final : public Component {
    STACKYARD_COMPONENT(Note)
};
class Breeder final : public Piece {
    STACKYARD_COMPONENT(Breeder)
};

template <class T>
std::vector<T*> Walked(const Scene& scene) {
    std::vector<T*> walked;
    scene.ForEachComponent<T>([&walked](T* component) { walked.push_back(component); });
    return walked;
}

TEST(ComponentsByTypeTest, LookupsReturnEveryClassOfTheTypeInCreationOrder) {
    Engine engine;
    Scene& scene = engine.scene;
    SceneObject& board = scene.CreateObject("board");
    Rook& first = board.AttachComponent<Rook>();
    SceneObject& other = scene.CreateObject("other");
    Pawn& second = other.AttachComponent<Pawn>();
    other.AttachComponent<Note>();
    // Created last but earlier in the hierarchy: creation order decides.
    Rook& third = board.AddChild("child").AttachComponent<Rook>();
    third.SetEnabled(false);  // disabled components are still found

    const std::vector<Piece*> pieces{&first, &second, &third};
    EXPECT_EQ(scene.FindComponents<Piece>(), pieces);
    EXPECT_EQ(Walked<Piece>(scene), pieces);
    EXPECT_EQ(scene.FindComponents<Rook>(), (std::vector<Rook*>{&first, &third}));
    EXPECT_EQ(scene.FindComponents<Component>().size(), 4u);
    // A lookup by an interface gets the interface's own address.
    const std::vector<Marker*> markers = scene.FindComponents<Marker>();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0], static_cast<Marker*>(&first));
    EXPECT_EQ(markers[1], static_cast<Marker*>(&third));
    EXPECT_EQ(scene.FindComponents<Breeder>(), std::vector<Breeder*>{});
}

TEST(ComponentsByTypeTest, ListsFollowActivationDestructionAndNewClasses) {
    Engine engine;
    Scene& scene = engine.scene;
    SceneObject& a = scene.CreateObject("a");
    Pawn& pawn = a.AttachComponent<Pawn>();
    SceneObject& b = scene.CreateObject("b");
    b.SetActiveFlag(false);
    Rook& hidden = b.AttachComponent<Rook>();  // never active yet: not created
    EXPECT_EQ(scene.FindComponents<Piece>(), std::vector<Piece*>{&pawn});
    EXPECT_EQ(scene.FindComponents<Piece>(true).size(), 2u);

    b.SetActiveFlag(true);
    EXPECT_EQ(scene.FindComponents<Piece>(), (std::vector<Piece*>{&pawn, &hidden}));
    a.SetActiveFlag(false);
    EXPECT_EQ(scene.FindComponents<Piece>(), std::vector<Piece*>{&hidden});
    a.SetActiveFlag(true);  // back at its place in creation order
    EXPECT_EQ(scene.FindComponents<Piece>(), (std::vector<Piece*>{&pawn, &hidden}));

    // A class first seen after the lookup was answered joins it.
    Breeder& breeder = a.AttachComponent<Breeder>();
    EXPECT_EQ(scene.FindComponents<Piece>(), (std::vector<Piece*>{&pawn, &hidden, &breeder}));

    scene.Destroy(pawn);
    scene.Destroy(b);
    engine.RunFrame();
    EXPECT_EQ(scene.FindComponents<Piece>(), std::vector<Piece*>{&breeder});
    EXPECT_EQ(scene.FindComponents<Rook>(), std::vector<Rook*>{});
}

TEST(ComponentsByTypeTest, AWalkSkipsWhatIsCreatedDuringIt) {
    Engine engine;
    Scene& scene = engine.scene;
    SceneObject& a = scene.CreateObject("a");
    Pawn& pawn = a.AttachComponent<Pawn>();
    Rook& rook = a.AttachComponent<Rook>();
    std::vector<Piece*> walked;
    scene.ForEachComponent<Piece>([&](Piece* piece) {
        walked.push_back(piece);
        scene.CreateObject("more").AttachComponent<Pawn>();
        scene.CreateObject("more").AttachComponent<Rook>();
    });
    EXPECT_EQ(walked, (std::vector<Piece*>{&pawn, &rook}));
    EXPECT_EQ(scene.FindComponents<Piece>().size(), 6u);
}

}  // namespace
}  // namespace stackyard
