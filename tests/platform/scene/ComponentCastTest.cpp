#include <gtest/gtest.h>

#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// A small hierarchy: an abstract base, two classes on it (one derived again),
// an interface that is not a component, and an unrelated class.
class Shape : public Component {
public:
    virtual int corners() const = 0;
};
class Corners {
public:
    virtual ~Corners() = default;
    virtual int count() const = 0;
};
class Square : public Shape, public Corners {
    STACKYARD_COMPONENT(Square)
public:
    int corners() const override { return 4; }
    int count() const override { return 4; }
};
class Tile final : public Square {
    STACKYARD_COMPONENT(Tile)
};
class Disc final : public Shape {
    STACKYARD_COMPONENT(Disc)
public:
    int corners() const override { return 0; }
};
class Label final : public Component {
    STACKYARD_COMPONENT(Label)
};

// Each row asks the same question twice (the second answer comes from what
// the first remembered) and, in between, of a component of another class, so
// a remembered answer never leaks from one exact class to the next.
TEST(ComponentCastTest, AnswersAsACastWouldForEveryClassAndTargetAndRemembersPerExactClass) {
    Engine engine;
    SceneObject& object = engine.scene.CreateObject("o");
    Component* square = &object.AttachComponent<Square>();
    Component* tile = &object.AttachComponent<Tile>();
    Component* disc = &object.AttachComponent<Disc>();
    Component* label = &object.AttachComponent<Label>();
    const std::vector<Component*> all{square, tile, disc, label};

    for (int round = 0; round < 2; ++round) {
        for (Component* component : all) {
            EXPECT_EQ(CastComponent<Shape>(component), dynamic_cast<Shape*>(component));
            EXPECT_EQ(CastComponent<Square>(component), dynamic_cast<Square*>(component));
            EXPECT_EQ(CastComponent<const Square>(component),
                      dynamic_cast<const Square*>(component));
            EXPECT_EQ(CastComponent<Tile>(component), dynamic_cast<Tile*>(component));
            EXPECT_EQ(CastComponent<Disc>(component), dynamic_cast<Disc*>(component));
            EXPECT_EQ(CastComponent<Label>(component), dynamic_cast<Label*>(component));
            EXPECT_EQ(CastComponent<Corners>(component), dynamic_cast<Corners*>(component));
            EXPECT_EQ(CastComponent<Component>(component), component);
        }
    }
    // A cross cast to the interface keeps its own address (not the component's).
    ASSERT_NE(CastComponent<Corners>(tile), nullptr);
    EXPECT_EQ(CastComponent<Corners>(tile)->count(), 4);
    EXPECT_EQ(object.FindComponent<Shape>(), square);
    EXPECT_EQ(object.FindComponent<Tile>(), tile);
    EXPECT_EQ(object.FindComponents<Square>(),
              (std::vector<Square*>{static_cast<Square*>(square), static_cast<Square*>(tile)}));
}

// Enough exact classes to make the table grow several times: every answer
// learnt before a growth must still be right after it.
template <int N>
class Numbered final : public Component {
public:
    static constexpr std::string_view kTypeName = "Numbered";
    const ComponentType& type() const override { return TypeOf<Label>(); }
};

template <int... N>
std::vector<std::unique_ptr<Component>> MakeNumbered(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<Component>> made;
    (made.push_back(std::make_unique<Numbered<N>>()), ...);
    return made;
}

TEST(ComponentCastTest, ManyExactClassesKeepTheirAnswersAsTheTableGrows) {
    auto many = MakeNumbered(std::make_integer_sequence<int, 80>{});
    Disc disc;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(CastComponent<Shape>(&disc), &disc);
        for (const auto& component : many) {
            EXPECT_EQ(CastComponent<Shape>(component.get()), nullptr);
        }
    }
}

}  // namespace
}  // namespace stackyard
