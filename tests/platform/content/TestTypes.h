/*
 * Supplies small reflected types for content tests: two assets, a nested struct and three
 * components. Their Describe functions tie field names to members, and RegisterTestTypes puts the
 * components and assets into the registries a test passes in. Step is not registered; it appears
 * as the element type of Holder's steps. Gauge also writes its engine calls to the Journal, which
 * outlives the scenes that filled it.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/content/ContentPath.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/ComponentType.h"

// Component and asset types that content tests load, covering every field kind.
namespace stackyard::contenttest {

struct Paint : Asset {
    STACKYARD_ASSET(Paint)
    Color color;
    static void Describe(Describer<Paint>& d) { d.Field("color", &Paint::color); }
};

struct Clip : Asset {
    STACKYARD_ASSET(Clip)
    ContentPath file;
    float volume = 1.0f;
    AssetRef<Paint> paint;
    Ref<SceneObject> prefab;
    static void Describe(Describer<Clip>& d) {
        d.Field("file", &Clip::file)
            .Field("volume", &Clip::volume)
            .Field("paint", &Clip::paint)
            .Field("prefab", &Clip::prefab);
    }
};

// Neither an Asset nor a Component, so it names itself through kStructName.
struct Step {
    static constexpr std::string_view kStructName = "Step";
    std::string name;
    float after = 1.0f;
    Ref<SceneObject> target;
    static void Describe(Describer<Step>& d) {
        d.Field("name", &Step::name).Field("after", &Step::after).Field("target", &Step::target);
    }
};

// Records the engine calls of every instance, to show what ran when.
inline std::vector<std::string>& Journal() {
    // A static local of an inline function is one object for the whole program, however many
    // sources include this header. It is not cleared here, so a test that compares the whole list
    // has to empty it first.
    static std::vector<std::string> journal;
    return journal;
}

class Gauge : public Component {
    STACKYARD_COMPONENT(Gauge)
public:
    int capacity = 10;
    int level = 0;
    static void Describe(Describer<Gauge>& d) {
        // Modifiers follow the field they are meant for: Range stands after level, not after
        // capacity, so the order of this chain matters.
        d.Field("capacity", &Gauge::capacity)
            .Field("level", &Gauge::level)
            .Range(0, 1000)
            .Operation("Fill", &Gauge::Fill);
    }
    void Fill() { level = capacity; }
    // An object named "tank" gives "tank:Create"; two gauges on one object give equal entries.
    void OnCreate() override { Journal().push_back(sceneObject().name + ":Create"); }
    void OnFirstFrame() override { Journal().push_back(sceneObject().name + ":FirstFrame"); }
    void CheckAuthored(AuthoredCheck& check) const override {
        // Zero is an error as well as negative values, so 1 is the smallest capacity accepted. The
        // level is not checked here.
        if (capacity <= 0) {
            check.Error("capacity must be at least 1");
        }
    }
};

// One field of every kind.
class Holder : public Component {
    STACKYARD_COMPONENT(Holder)
public:
    bool flag = false;
    // Defaults such as 7, 2.5 and "default" let a test tell a field left alone from one loaded as
    // zero or empty.
    int count = 7;
    float speed = 2.5f;
    std::string label = "default";
    glm::vec2 size{1, 1};
    glm::vec3 offset{1, 2, 3};
    Color tint = Color::White();
    Ref<SceneObject> object;
    Ref<Gauge> gauge;
    Ref<Component> any;
    AssetRef<Paint> paint;
    ActionBinding press;
    std::vector<Ref<SceneObject>> objects;
    std::vector<int> numbers;
    std::vector<Step> steps;
    ContentPath sound;

    static void Describe(Describer<Holder>& d) {
        d.Field("flag", &Holder::flag)
            .Field("count", &Holder::count)
            .Field("speed", &Holder::speed)
            .Field("label", &Holder::label)
            .Field("size", &Holder::size)
            .Field("offset", &Holder::offset)
            .Field("tint", &Holder::tint)
            .Field("object", &Holder::object)
            .Field("gauge", &Holder::gauge)
            .Field("any", &Holder::any)
            .Field("paint", &Holder::paint)
            .Field("press", &Holder::press)
            .Field("objects", &Holder::objects)
            .Field("numbers", &Holder::numbers)
            .Field("steps", &Holder::steps)
            .Field("sound", &Holder::sound);
    }
};

// Copies its templates into the scene, as level and prop spawners do.
class Spawner : public Component {
    STACKYARD_COMPONENT(Spawner)
public:
    Ref<SceneObject> prefab;
    std::vector<Ref<SceneObject>> more;

    static void Describe(Describer<Spawner>& d) {
        // Instantiated is repeated because it belongs to the field before it; the single reference
        // and the list both need it.
        d.Field("prefab", &Spawner::prefab)
            .Instantiated()
            .Field("more", &Spawner::more)
            .Instantiated();
    }
};

inline void RegisterTestTypes(ComponentRegistry& components, AssetRegistry& assets) {
    components.Add<Gauge>();
    components.Add<Holder>();
    components.Add<Spawner>();
    assets.Add<Paint>();
    assets.Add<Clip>();
}

}  // namespace stackyard::contenttest
