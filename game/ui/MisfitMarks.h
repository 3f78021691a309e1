#pragma once

#include <string>
#include <vector>

#include "game/events/GameEvents.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// A misfit reads as a piece lost to the house, beside the coins it paid: a
// short mark ("-1 WOOD") shows `lift` metres over the player where it
// happened (moved `shift` canvas units on the screen, clear of the coins
// that fly up from the same place), rises `rise` canvas units and goes after `seconds`; misfits of
// one kind in quick succession add up on one mark ("-3 WOOD"). A mark is one
// of the `marks` widgets (holding a Text), anchored at the bottom-left of a
// widget covering the screen; `kindNames` name one piece of each material
// kind by index and `kindNamesMany` more than one ("-1 BRICK", "-3 BRICKS";
// the one-piece name serves both where none is given), `paintName` any paint.
// Once the level is decided misfits show nothing.
class MisfitMarks : public Component, public GameEventListener {
    STACKYARD_COMPONENT(MisfitMarks)
public:
    std::vector<Ref<SceneObject>> marks;
    std::vector<std::string> kindNames;
    std::vector<std::string> kindNamesMany;
    std::string paintName = "PAINT";
    float seconds = 0.9f;
    float rise = 70.0f;
    float lift = 2.4f;
    glm::vec2 shift{0.0f};

    void OnCreate() override;
    void OnGameEvent(const GameEvent& event) override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<MisfitMarks>& d) {
        d.Field("marks", &MisfitMarks::marks)
            .Field("kindNames", &MisfitMarks::kindNames)
            .Field("kindNamesMany", &MisfitMarks::kindNamesMany)
            .Field("paintName", &MisfitMarks::paintName)
            .Field("seconds", &MisfitMarks::seconds)
            .Field("rise", &MisfitMarks::rise)
            .Field("lift", &MisfitMarks::lift)
            .Field("shift", &MisfitMarks::shift);
    }

private:
    struct Shown {
        Ref<SceneObject> widget;
        glm::vec2 from{0.0f};  // screen pixels
        double age = 0.0;
        std::string name;
        std::string names;  // for more than one
        int count = 1;
    };
    void Show(glm::vec3 world, const std::string& name, const std::string& names);

public:
    // "-1 BRICK", "-3 BRICKS": `name` for one, `names` for more.
    static std::string Words(int count, const std::string& name, const std::string& names);

private:
    bool Move(Shown& mark) const;
    std::vector<Shown> shown_;
    bool decided_ = false;
};

}  // namespace stackyard
