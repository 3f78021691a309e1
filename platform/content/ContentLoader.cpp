/*
 * Turns the text of a content tree (one scene, templates, assets) into linked objects, components
 * and assets, or into a list of errors and no content. Reading goes first: each file's JSON is
 * walked into new objects, and references by id, template path, asset name or action are queued
 * with the address of the field they belong to. Once every file is read the queue is resolved,
 * then instantiation cycles, scene requirements and the authored checks are examined, in that
 * order. Errors are collected rather than thrown, so one load can report many, and a failed flag
 * on each component or asset keeps later checks off half-read values.
 */
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <unordered_map>

#include "platform/content/ContentPath.h"
#include "platform/content/JsonDocument.h"
#include "platform/content/JsonPath.h"
#include "platform/content/JsonReader.h"
#include "platform/content/JsonValues.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

namespace {

// Inserts the text as it is between the quotes, with no escaping: the result is for messages, not
// for writing JSON.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// "ref<GateDisplay>" -> "GateDisplay"
std::string_view RefTarget(const FieldType& type) {
    // Works on a view into type.name, so the result lives as long as the FieldType does. The 5
    // taken off is "ref<" plus ">": for "ref<GateDisplay>", 16 characters, substr(4, 11) leaves
    // the 11 of "GateDisplay". A name of another shape comes back whole.
    std::string_view name = type.name;
    if (name.starts_with("ref<") && name.ends_with(">")) {
        name = name.substr(4, name.size() - 5);
    }
    return name;
}

// What an id in a file stands for. For a known target exactly one of object and component is set,
// and SetEntity relies on that. The path is the place of the object or component itself, not of
// its "id" key.
struct IdTarget {
    SceneObject* object = nullptr;
    Component* component = nullptr;  // both null: its component type was unknown
    const JsonPlace* path = nullptr;
};

// Decides which lookup Resolve makes: Id and Action search the ids of the same file, while
// Template and Asset search the whole content.
enum class RefKind { Id, Template, Asset, Action };

// A reference read from a field, resolved once every file has been read.
struct PendingRef {
    // Name and operation are owned strings because the JSON document they were read from is gone
    // by the time Resolve runs. The field and failed pointers reach into a component or asset and
    // its record, so neither may move between reading and resolving.
    RefKind kind;
    std::string name;  // id, template path or asset name
    std::string operation;
    const FieldType* type;
    void* field;
    const JsonPlace* path = nullptr;
    bool* failed;
    // Set when the field is one whose target its component instantiates.
    const SceneObject* spawner = nullptr;
};

// One component built from a file, kept for the later checks. Reading and Resolve both set failed,
// through a reference or a stored pointer, so records must keep their address once made.
struct ComponentRecord {
    Component* component;
    const JsonPlace* path = nullptr;
    bool failed = false;  // some field of it was not as written: its own check is skipped
};

// The asset counterpart of ComponentRecord. The pointer does not own: Content holds the shared_ptr
// that keeps the asset alive.
struct AssetRecord {
    Asset* asset;
    const JsonPlace* path = nullptr;
    bool failed = false;  // some field of it was not as written: its own check is skipped
};

// A resolved reference of a field whose component instantiates its target.
struct SpawnRef {
    // One record for each instantiating reference whose target was found. CheckSpawnCycles builds
    // its graph from these, and their order decides which reference of a cycle carries the error.
    const SceneObject* spawner;  // the component's object
    const SceneObject* target;   // what it copies: an object, or a template's root
    std::string file;
    const JsonPlace* path = nullptr;
};

// Everything one file contributes, kept after its JSON document is gone. Ids are held per file, so
// two files may use the same id without clashing. The records sit in deques because appending to a
// deque leaves earlier elements in place, and PendingRef::failed points into them; a vector would
// move them as it grew.
struct FileState {
    const ContentFile* source = nullptr;
    bool holdsObjects = true;  // scene and template files; asset files have no ids
    std::unordered_map<std::string, IdTarget> ids;
    std::vector<PendingRef> refs;
    std::deque<ComponentRecord> components;
    std::deque<AssetRecord> assets;
};

// The order matters here and in the two arrays below: KnownKeys returns values by position in the
// array, and its callers unpack them with structured bindings. Reordering or inserting a key means
// changing the matching binding in ReadObject, ReadComponent or ReadTransform.
constexpr std::array<std::string_view, 7> kObjectKeys = {
    "id", "name", "tag", "active", "transform", "components", "children"};
constexpr std::array<std::string_view, 4> kComponentKeys = {"id", "type", "enabled", "fields"};
constexpr std::array<std::string_view, 3> kTransformKeys = {"position", "rotation", "scale"};
// These two lists go to CheckKeys, which only tests membership, so their order shows in error
// messages and nowhere else.
const std::initializer_list<std::string_view> kAssetKeys = {"name", "type", "fields"};
const std::initializer_list<std::string_view> kActionKeys = {"component", "operation"};

// Joins the keys for an error message: {"name", "type", "fields"} gives "name, type, fields". The
// separator is added before each key but the first, so an empty list gives an empty string.
template <class Keys>
std::string KeyList(const Keys& keys) {
    std::string list;
    for (std::string_view key : keys) {
        if (!list.empty()) {
            list += ", ";
        }
        list += key;
    }
    return list;
}

}  // namespace

// One load of a content tree. Everything it builds goes into one Content, which
// is handed out only when no error was found.
class ContentBuilder {
public:
    // Keeps references and copies nothing, so the registries and the files must outlive the
    // builder. JSON places may also be views into the text held by the files.
    ContentBuilder(const ComponentRegistry& components, const AssetRegistry& assets,
                   const ContentFiles& files)
        : components_(components), assetTypes_(assets), files_(files) {}

    // Runs the stages in an order they depend on: references need every id and asset in place, the
    // cycle check needs the spawn references Resolve collects, and the authored checks need fields
    // already linked and failed flags final. It uses up the builder's state, so a builder serves
    // one load.
    ContentLoadResult Build() {
        ContentLoadResult result;
        // Starting from the errors of gathering the files means a file that could not be taken in
        // also withholds the content, even when everything else loads.
        errors_ = files_.errors;
        try {
            content_ = std::make_unique<Content>();
            ReadAll();
            for (FileState& file : states_) {
                for (PendingRef& ref : file.refs) {
                    Resolve(file, ref);
                }
            }
            CheckSpawnCycles();
            CheckSceneRequirements();
            RunChecks();
        } catch (const std::exception& e) {
            // An exception from any stage ends the remaining stages but keeps the errors found so
            // far. It becomes one more error, under the pseudo file "(content)", so the content is
            // withheld as well.
            errors_.push_back({"(content)", {}, std::string("cannot be loaded: ") + e.what()});
        }
        // Groups the errors by file. A stable sort is needed to keep the order of discovery within
        // a file, so reading errors stay ahead of those from resolving and checking.
        std::stable_sort(
            errors_.begin(), errors_.end(),
            [](const ContentError& a, const ContentError& b) { return a.file < b.file; });
        result.errors = std::move(errors_);
        // With any error present content stays null in the result, and the partly built Content is
        // destroyed with the builder.
        if (result.errors.empty()) {
            result.content = std::move(content_);
        }
        return result;
    }

private:
    void ReadAll() {
        // Every template exists before any file is read, so references to one
        // resolve whichever order the files come in, and one that fails to parse
        // is not reported again by everything that names it.
        for (const ContentFile& file : files_.templates) {
            // The Template is filled in place later by ReadTemplateFile, not replaced, so the
            // address of its root is settled here.
            content_->templates_.emplace(file.path, std::make_unique<Template>(file.path));
        }
        // The scene has to come first: CheckSceneRequirements takes the first FileState to be the
        // scene's.
        if (files_.scene) {
            FileState& state = NewState(*files_.scene, true);
            // AtMember tests keys against text_, so it must name the current file before any of
            // its keys are read. The same holds for the two loops below.
            text_ = files_.scene->text;
            // The document lives only for the body of this if. Whatever the readers keep for later
            // must be copied out of it or be a view of the file's own text.
            if (auto document = ReadJson(files_.scene->path, text_, errors_)) {
                ReadSceneFile(state, document->root());
                // Set once the text has parsed, even if ReadSceneFile then rejected its shape. A
                // scene that did not parse leaves it false, which skips the scene requirements.
                sceneRead_ = true;
            }
        }
        for (const ContentFile& file : files_.templates) {
            FileState& state = NewState(file, true);
            text_ = file.text;
            if (auto document = ReadJson(file.path, text_, errors_)) {
                ReadTemplateFile(state, document->root(), *content_->templates_.at(file.path));
            }
        }
        // Assets can be read last although scenes and templates name them, because those names
        // wait in the queue until Build resolves them.
        for (const ContentFile& file : files_.assets) {
            FileState& state = NewState(file, false);
            text_ = file.text;
            if (auto document = ReadJson(file.path, text_, errors_)) {
                ReadAssetFile(state, document->root());
            }
        }
    }

    // Returns a reference into states_, a deque, so it stays valid when later files add theirs.
    // The source is a pointer into files_, not a copy.
    FileState& NewState(const ContentFile& file, bool holdsObjects) {
        FileState& state = states_.emplace_back();
        state.source = &file;
        state.holdsObjects = holdsObjects;
        return state;
    }

    using Place = const JsonPlace*;
    // For keys spelled in this code: each caller passes a string literal, whose characters outlive
    // any place made from it. A key taken from a document goes through AtMember instead.
    Place AtKey(Place parent, std::string_view key) { return places_.Key(parent, key); }
    // A key read from the file: a view of its text, which outlives the load, or
    // (written with escapes) of the document, which does not: then a copy.
    Place AtMember(Place parent, std::string_view key) {
        // std::less orders any two pointers, while the built-in < leaves the result unspecified
        // for pointers into different buffers, and an unescaped copy of a key is in a different
        // buffer.
        const std::less<const char*> before;
        const bool inText = !before(key.data(), text_.data()) &&
                            !before(text_.data() + text_.size(), key.data() + key.size());
        // The key counts as part of the text when it starts no earlier than the text and ends no
        // later than it. Otherwise Keep supplies a copy that the place can refer to after the
        // document has been destroyed.
        return places_.Key(parent, inText ? key : places_.Keep(key));
    }
    Place AtIndex(Place parent, size_t index) { return places_.Index(parent, index); }

    // A null path stands for the file as a whole. The path is spelled out here, so the stored
    // error does not depend on the place afterwards. The file is const since errors go to the
    // builder's shared list.
    void Error(const FileState& file, Place path, std::string message) {
        errors_.push_back({file.source->path, JsonPlace::Spell(path), std::move(message)});
    }
    void Expected(const FileState& file, Place path, std::string_view what, const JsonValue& got) {
        Error(file, path, "expected " + std::string(what) + ", got " + DescribeJson(got));
    }

    // Reports keys outside `allowed`; true when there were none.
    bool CheckKeys(const FileState& file, const JsonValue& value, Place path,
                   std::initializer_list<std::string_view> allowed, std::string_view what) {
        // Members are all visited even after a bad one, so a single load names every unknown key.
        // Most callers ignore the result and read on; ReadAction refuses the value when it is
        // false.
        bool clean = true;
        for (const JsonMember& it : value.Members()) {
            if (std::find(allowed.begin(), allowed.end(), it.key) == allowed.end()) {
                Error(file, AtMember(path, it.key),
                      "unknown key " + Quoted(it.key) + "; " + std::string(what) + " has " +
                          KeyList(allowed));
                clean = false;
            }
        }
        return clean;
    }

    // CheckKeys that also hands back the value of each of `allowed` (null when
    // absent), in their order: one pass over the object, not a lookup a key.
    template <size_t N>
    std::array<const JsonValue*, N> KnownKeys(const FileState& file, const JsonValue& value,
                                              Place path,
                                              const std::array<std::string_view, N>& allowed,
                                              std::string_view what) {
        // The braces make every slot null, which is how a caller recognises an absent key. The
        // value must already be known to be an object, and the pointers returned are good only
        // while its document lives.
        std::array<const JsonValue*, N> found{};
        for (const JsonMember& it : value.Members()) {
            const std::string_view key = it.key;
            const auto known = std::find(allowed.begin(), allowed.end(), key);
            if (known == allowed.end()) {
                Error(file, AtMember(path, key),
                      "unknown key " + Quoted(key) + "; " + std::string(what) + " has " +
                          KeyList(allowed));
                continue;
            }
            // The position in allowed is the position in the result: for kComponentKeys, "enabled"
            // is at index 2 and so fills the third binding in ReadComponent. If Members() yields a
            // key twice, the later value takes the slot.
            found[static_cast<size_t>(known - allowed.begin())] = &it.value;
        }
        return found;
    }

    // Null when the key is absent. Callers make sure first that the value is an object.
    static const JsonValue* Member(const JsonValue& object, std::string_view key) {
        return object.Find(key);
    }

    // --- files -----------------------------------------------------------------

    void ReadSceneFile(FileState& file, const JsonValue& document) {
        if (!document.IsObject()) {
            Expected(file, {}, "an object {\"objects\": [...]}", document);
            return;
        }
        // An unknown key is reported but does not stop the read, so errors inside "objects" show
        // up in the same load.
        CheckKeys(file, document, {}, {"objects"}, "a scene file");
        const JsonValue* objects = Member(document, "objects");
        if (!objects) {
            Error(file, {}, "missing \"objects\": a scene file holds {\"objects\": [...]}");
            return;
        }
        // The top-level list has the same form as a "children" list, so the scene's own root
        // simply acts as the parent.
        ReadChildren(file, *objects, content_->scene_->root(), AtKey(nullptr, "objects"));
    }

    void ReadTemplateFile(FileState& file, const JsonValue& document, Template& into) {
        if (!document.IsObject()) {
            Expected(file, {}, "an object {\"root\": {...}}", document);
            return;
        }
        CheckKeys(file, document, {}, {"root"}, "a template file");
        const JsonValue* root = Member(document, "root");
        if (!root) {
            Error(file, {}, "missing \"root\": a template file holds {\"root\": {...}}");
            return;
        }
        if (!root->IsObject()) {
            Expected(file, AtKey(nullptr, "root"), "an object", *root);
            return;
        }
        // The root already exists inside the Template, so its name is assigned here. Other objects
        // get theirs from ReadChildren, through AddChild.
        into.root().name = NameOf(*root);
        ReadObject(file, *root, into.root(), AtKey(nullptr, "root"));
    }

    void ReadAssetFile(FileState& file, const JsonValue& document) {
        if (!document.IsObject()) {
            Expected(file, {}, "an object {\"assets\": [...]}", document);
            return;
        }
        CheckKeys(file, document, {}, {"assets"}, "an asset file");
        const JsonValue* assets = Member(document, "assets");
        if (!assets) {
            Error(file, {}, "missing \"assets\": an asset file holds {\"assets\": [...]}");
            return;
        }
        if (!assets->IsArray()) {
            Expected(file, AtKey(nullptr, "assets"), "an array", *assets);
            return;
        }
        const Place list = AtKey(nullptr, "assets");
        // Each entry is read on its own: a rejected one does not stop those after it, and the
        // index in the path remains its index in the file.
        for (size_t i = 0; i < assets->size(); ++i) {
            ReadAsset(file, (*assets)[i], AtIndex(list, i));
        }
    }

    // --- objects and components ---------------------------------------------

    static std::string NameOf(const JsonValue& object) {
        // The first of the two keys that holds a string wins. With {"name": 7, "id": "gate"} the
        // object is called "gate", and ReadObject reports the 7 separately. An empty string is
        // accepted as a name.
        for (const char* key : {"name", "id"}) {
            if (const JsonValue* value = Member(object, key); value && value->IsString()) {
                return std::string(value->String());
            }
        }
        return "SceneObject";
    }

    // Recurses with ReadObject, parent before child and in list order, so nesting in the file sets
    // the depth of the calls. An entry that is not an object is reported and creates no child.
    void ReadChildren(FileState& file, const JsonValue& list, SceneObject& parent, Place path) {
        if (!list.IsArray()) {
            Expected(file, path, "an array of objects", list);
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonValue& entry = list[i];
            // Uses the position in the file, not the number of children made, so the paths stay
            // right after a skipped entry.
            const Place childPath = AtIndex(path, i);
            if (!entry.IsObject()) {
                Expected(file, childPath, "an object", entry);
                continue;
            }
            SceneObject& child = parent.AddChild(NameOf(entry));
            ReadObject(file, entry, child, childPath);
        }
    }

    // Reads one object into one that already exists. Each key is handled apart from the others: a
    // wrong value is reported, leaves that property as it was and does not stop the rest. The
    // order of work is fixed by the code, not by the order of keys in the file.
    void ReadObject(FileState& file, const JsonValue& value, SceneObject& object, Place path) {
        const auto [id, name, tag, active, transform, components, children] =
            KnownKeys(file, value, path, kObjectKeys, "an object");
        // The object's id is registered before those of its components and children, so when one
        // of them repeats it the duplicate error falls on the inner one.
        if (id) {
            RegisterId(file, *id, IdTarget{&object, nullptr, path});
        }
        // Only the type is checked here, because NameOf has already supplied the name to the
        // caller.
        if (name && !name->IsString()) {
            Expected(file, AtKey(path, "name"), "a string", *name);
        }
        if (tag) {
            if (tag->IsString()) {
                object.tag = tag->String();
            } else {
                Expected(file, AtKey(path, "tag"), "a string", *tag);
            }
        }
        if (active) {
            if (active->IsBool()) {
                // This is the object's own flag. Whether it counts as active in the scene also
                // depends on its ancestors, which ActiveInScene works out.
                object.SetActiveFlag(active->Bool());
            } else {
                Expected(file, AtKey(path, "active"), "true or false", *active);
            }
        }
        if (transform) {
            ReadTransform(file, *transform, object, AtKey(path, "transform"));
        }
        if (components) {
            const Place listPath = AtKey(path, "components");
            if (!components->IsArray()) {
                Expected(file, listPath, "an array of components", *components);
            } else {
                for (size_t i = 0; i < components->size(); ++i) {
                    ReadComponent(file, (*components)[i], object, AtIndex(listPath, i));
                }
            }
        }
        if (children) {
            ReadChildren(file, *children, object, AtKey(path, "children"));
        }
    }

    // Position, rotation and scale are independent: an absent or rejected one keeps the value the
    // object already had. Errors here do not mark any component as failed.
    void ReadTransform(FileState& file, const JsonValue& value, SceneObject& object, Place path) {
        if (!value.IsObject()) {
            Expected(file, path, "an object", value);
            return;
        }
        const auto [position, rotation, scale] =
            KnownKeys(file, value, path, kTransformKeys, "a transform");
        // Shared by the three reads below. It is written through &vector.x as three consecutive
        // floats, and its value is used only after JsonToFloats has succeeded, so nothing left by
        // a failed read reaches the transform.
        glm::vec3 vector;
        if (position) {
            if (JsonToFloats(*position, 3, &vector.x)) {
                object.transform.SetLocalPosition(vector);
            } else {
                Expected(file, AtKey(path, "position"), "an array of 3 numbers", *position);
            }
        }
        if (rotation) {
            if (JsonToFloats(*rotation, 3, &vector.x)) {
                object.transform.SetLocalEuler(vector);
            } else {
                Expected(file, AtKey(path, "rotation"),
                         "an array of 3 numbers (Euler angles in degrees)", *rotation);
            }
        }
        if (scale) {
            if (JsonToFloats(*scale, 3, &vector.x)) {
                object.transform.SetLocalScale(vector);
            } else {
                Expected(file, AtKey(path, "scale"), "an array of 3 numbers", *scale);
            }
        }
    }

    // `target.path` is that of the object or component; the errors name its "id".
    void RegisterId(FileState& file, const JsonValue& id, IdTarget target) {
        // Objects and components of a file share one set of ids, so a component may not reuse an
        // object's id. An empty id is refused like a value of the wrong type.
        if (!id.IsString() || id.String().empty()) {
            Expected(file, AtKey(target.path, "id"), "a non-empty string", id);
            return;
        }
        // try_emplace leaves `target` as it is when the id is taken.
        auto [it, inserted] = file.ids.try_emplace(std::string(id.String()), std::move(target));
        // The first holder keeps the id, and references to it resolve to that one. The object or
        // component that repeated it still exists, but cannot be reached by id.
        if (!inserted) {
            Error(file, AtKey(target.path, "id"),
                  "duplicate id " + Quoted(it->first) + " (first at " +
                      JsonPlace::Spell(it->second.path) + ")");
        }
    }

    void ReadComponent(FileState& file, const JsonValue& value, SceneObject& object, Place path) {
        if (!value.IsObject()) {
            Expected(file, path, "an object", value);
            return;
        }
        const auto [id, typeName, enabled, fields] =
            KnownKeys(file, value, path, kComponentKeys, "a component");
        // The chain below either finds the type or reports exactly one error for why there is
        // none, so the null check after it needs no message of its own.
        const ComponentType* type = nullptr;
        if (!typeName) {
            Error(file, path, "missing \"type\": a component names its type");
        } else if (!typeName->IsString()) {
            Expected(file, AtKey(path, "type"), "a string", *typeName);
        } else if (!(type = components_.Find(typeName->String()))) {
            Error(file, AtKey(path, "type"),
                  "unknown component type " + Quoted(typeName->String()));
        }
        // Without a type there is nothing to create and no way to interpret the fields. The id is
        // still registered, with neither pointer set, so FindId can tell a reference to this
        // component from a reference to an unknown id and stay silent.
        if (!type) {
            if (id) {
                RegisterId(file, *id, IdTarget{nullptr, nullptr, path});
            }
            return;
        }

        Component& component = object.AttachComponent(type->create());
        // The record is made before any field is read, because queued references take the address
        // of its failed flag.
        ComponentRecord& record = file.components.emplace_back(ComponentRecord{&component, path});
        if (id) {
            RegisterId(file, *id, IdTarget{nullptr, &component, path});
        }
        if (enabled) {
            if (enabled->IsBool()) {
                component.SetEnabled(enabled->Bool());
            } else {
                Expected(file, AtKey(path, "enabled"), "true or false", *enabled);
            }
        }
        // Absent fields are no error: the component keeps the values it was created with, and its
        // own check still runs.
        if (!fields) {
            return;
        }
        const Place fieldsPath = AtKey(path, "fields");
        if (!fields->IsObject()) {
            Expected(file, fieldsPath, "an object of field values", *fields);
            record.failed = true;
            return;
        }
        // The pointer that each FieldInfo finds its field from, through In(). It comes from the
        // type's own self(), not from the address of the Component base.
        void* self = type->self(component);
        for (const JsonMember& it : fields->Members()) {
            const Place fieldPath = AtMember(fieldsPath, it.key);
            const FieldInfo* field = type->FindField(it.key);
            if (!field) {
                Error(file, fieldPath, std::string(type->name) + " has no field " + Quoted(it.key));
                // One bad field marks the whole component failed, so its check is skipped, but the
                // remaining fields are still read and their errors reported.
                record.failed = true;
                continue;
            }
            // These two members pass context to ReadEntityRef, however deep in lists and structs a
            // reference lies. They are reset after each field, so asset fields, which go through
            // ReadValue too, are read with no object set and their references get no spawner.
            reading_ = &object;
            spawning_ = field->instantiated;
            ReadValue(file, it.value, *field->type, field->In(self), fieldPath, record.failed);
            reading_ = nullptr;
            spawning_ = false;
        }
    }

    void ReadAsset(FileState& file, const JsonValue& value, Place path) {
        if (!value.IsObject()) {
            Expected(file, path, "an object", value);
            return;
        }
        // Unlike a component, an asset uses CheckKeys and separate lookups: unknown keys are
        // reported and reading goes on.
        CheckKeys(file, value, path, kAssetKeys, "an asset");
        const JsonValue* name = Member(value, "name");
        const JsonValue* typeName = Member(value, "type");
        if (!name) {
            Error(file, path, "missing \"name\": content names an asset by it");
        } else if (!name->IsString() || name->String().empty()) {
            Expected(file, AtKey(path, "name"), "a non-empty string", *name);
            // Makes an unusable name look like an absent one to the test below. The type is still
            // examined first, so both errors can appear in one load.
            name = nullptr;
        }
        const AssetType* type = nullptr;
        if (!typeName) {
            Error(file, path, "missing \"type\": an asset names its type");
        } else if (!typeName->IsString()) {
            Expected(file, AtKey(path, "type"), "a string", *typeName);
        } else if (!(type = assetTypes_.Find(typeName->String()))) {
            Error(file, AtKey(path, "type"), "unknown asset type " + Quoted(typeName->String()));
        }
        if (!type || !name) {
            return;
        }
        std::shared_ptr<Asset> asset = type->create();
        asset->name = std::string(name->String());
        // Asset names are shared by every file, unlike ids, so this map belongs to the builder and
        // remembers where each name was first used. The origin views the path held in files_.
        auto [first, inserted] =
            assetOrigins_.try_emplace(asset->name, AssetOrigin{file.source->path, path});
        if (!inserted) {
            Error(file, AtKey(path, "name"),
                  "duplicate asset name " + Quoted(asset->name) + " (first in " +
                      std::string(first->second.file) + " at " +
                      JsonPlace::Spell(first->second.path) + ")");
            // The repeated asset is dropped here: it is not stored, its fields are not read and it
            // gets no record, so it is not checked either. References by that name reach the first
            // one.
            return;
        }
        content_->assets_.emplace(asset->name, asset);
        // Content shares ownership from the line above, which is why the record can keep a raw
        // pointer after the local shared_ptr goes.
        AssetRecord& record = file.assets.emplace_back(AssetRecord{asset.get(), path});
        const JsonValue* fields = Member(value, "fields");
        if (!fields) {
            return;
        }
        const Place fieldsPath = AtKey(path, "fields");
        if (!fields->IsObject()) {
            Expected(file, fieldsPath, "an object of field values", *fields);
            record.failed = true;
            return;
        }
        void* self = type->self(*asset);
        for (const JsonMember& it : fields->Members()) {
            const Place fieldPath = AtMember(fieldsPath, it.key);
            const FieldInfo* field = type->FindField(it.key);
            if (!field) {
                Error(file, fieldPath, std::string(type->name) + " has no field " + Quoted(it.key));
                record.failed = true;
                continue;
            }
            ReadValue(file, it.value, *field->type, field->In(self), fieldPath, record.failed);
        }
    }

    // --- field values ----------------------------------------------------------

    void ReadValue(FileState& file, const JsonValue& value, const FieldType& type, void* field,
                   Place path, bool& failed) {
        // Reports and marks the owner failed in one step, so no case can do one without the other.
        // It returns void, which lets the cases below leave with "return expected(...)".
        auto expected = [&](std::string_view what) {
            Expected(file, path, what, value);
            failed = true;
        };
        // Tested before the switch, by the address of the type description, so a ContentPath is
        // handled the same way whatever its kind says. This relies on FieldTypeOf giving the same
        // object each time.
        if (&type == &FieldTypeOf<ContentPath>()) {
            ReadContentPath(file, value, *static_cast<ContentPath*>(field), path, failed);
            return;
        }
        // The void pointer is cast according to kind, so the description must match the real type
        // of the field. A rejected scalar leaves the field as it was. References are queued here
        // and not looked up, since their targets may not have been read yet.
        switch (type.kind) {
            case FieldKind::Bool:
                if (!value.IsBool()) {
                    return expected("true or false");
                }
                *static_cast<bool*>(field) = value.Bool();
                return;
            case FieldKind::Int:
                if (value.type() == JsonType::Unsigned) {
                    // Compared as unsigned 64-bit, so a value beyond the signed range cannot turn
                    // negative on the way. With a 32-bit int, 3000000000 exceeds 2147483647 and is
                    // refused.
                    if (value.Unsigned() > static_cast<uint64_t>(INT_MAX)) {
                        return expected("an integer that fits an int");
                    }
                } else if (value.IsWhole()) {
                    // Signed values are held in 64 bits while both bounds are tested, so the
                    // narrowing to int below cannot change the number: -3000000000 is below
                    // INT_MIN and is refused first.
                    const int64_t number = value.Integer();
                    if (number < INT_MIN || number > INT_MAX) {
                        return expected("an integer that fits an int");
                    }
                } else {
                    return expected("an integer");
                }
                *static_cast<int*>(field) = static_cast<int>(value.Integer());
                return;
            case FieldKind::Float:
                if (!JsonToFloat(value, *static_cast<float*>(field))) {
                    // The wording separates a value that is no number at all from a number that
                    // JsonToFloat would not accept.
                    return expected(value.IsNumber() ? "a number a float can hold" : "a number");
                }
                return;
            case FieldKind::String:
                if (!value.IsString()) {
                    return expected("a string");
                }
                static_cast<std::string*>(field)->assign(value.String());
                return;
            case FieldKind::Vec2:
                // Passing the address of x relies on the vector's components lying next to each
                // other as plain floats; the same goes for Vec3.
                if (!JsonToFloats(value, 2, &static_cast<glm::vec2*>(field)->x)) {
                    return expected("an array of 2 numbers");
                }
                return;
            case FieldKind::Vec3:
                if (!JsonToFloats(value, 3, &static_cast<glm::vec3*>(field)->x)) {
                    return expected("an array of 3 numbers");
                }
                return;
            case FieldKind::Color:
                if (!JsonToColor(value, *static_cast<Color*>(field))) {
                    return expected(
                        "a colour: \"#rrggbb\", \"#rrggbbaa\", or an array of 3 or 4 numbers "
                        "from 0 to 1");
                }
                return;
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef:
                ReadEntityRef(file, value, type, field, path, failed);
                return;
            case FieldKind::AssetRef:
                if (value.IsNull()) {
                    // Null is applied at once because it needs no lookup, and it also clears a
                    // default. A name has to wait until every asset file is read.
                    type.setAsset(field, nullptr);
                } else if (value.IsString()) {
                    // No spawner is given, so it stays null: assets take no part in the
                    // instantiation cycles.
                    file.refs.push_back(PendingRef{RefKind::Asset,
                                                   std::string(value.String()),
                                                   {},
                                                   &type,
                                                   field,
                                                   path,
                                                   &failed});
                } else {
                    expected("the name of a " + std::string(type.assetType) + " asset, or null");
                }
                return;
            case FieldKind::Action:
                ReadAction(file, value, type, field, path, failed);
                return;
            case FieldKind::List: {
                if (!value.IsArray()) {
                    return expected("an array");
                }
                // Resized once, before any element is read. Queued references hold the addresses
                // of elements, and a later resize could move them. An empty array leaves the list
                // empty, replacing any default contents.
                type.resize(field, value.size());
                // Goes on past a bad element, since failed is shared by the whole list, and so
                // reports each of them with its own index.
                for (size_t i = 0; i < value.size(); ++i) {
                    ReadValue(file, value[i], *type.element, type.at(field, i), AtIndex(path, i),
                              failed);
                }
                return;
            }
            case FieldKind::Struct: {
                if (!value.IsObject()) {
                    return expected("an object with the fields of " + type.name);
                }
                // Walks the keys of the file, not the fields of the struct, so a field that is not
                // written keeps its present value. Each key is searched for by name in turn.
                for (const JsonMember& it : value.Members()) {
                    const FieldInfo* inner = nullptr;
                    for (const FieldInfo& candidate : *type.fields) {
                        if (candidate.name == it.key) {
                            inner = &candidate;
                            break;
                        }
                    }
                    const Place innerPath = AtMember(path, it.key);
                    if (!inner) {
                        Error(file, innerPath, type.name + " has no field " + Quoted(it.key));
                        failed = true;
                        continue;
                    }
                    // An instantiated mark on an outer field covers everything nested in it, while
                    // a mark on one member must not spread to its siblings. If outer is false and
                    // this member is marked, references under it get a spawner, and the flag is
                    // false again for the next key.
                    const bool outer = spawning_;
                    spawning_ = outer || inner->instantiated;
                    ReadValue(file, it.value, *inner->type, inner->In(field), innerPath, failed);
                    spawning_ = outer;
                }
                return;
            }
        }
    }

    void ReadContentPath(FileState& file, const JsonValue& value, ContentPath& into, Place path,
                         bool& failed) {
        // Unlike object and asset references, a path is settled at once: the table of data files
        // was complete before reading began. Null empties the field; an error leaves it unchanged.
        if (value.IsNull()) {
            into = {};
            return;
        }
        if (!value.IsString()) {
            Expected(file, path, "a path relative to the content folder", value);
            failed = true;
            return;
        }
        const std::string_view written = value.String();
        std::string problem;
        const auto normal = NormalContentPath(written, problem);
        if (!normal) {
            Error(file, path, "path " + Quoted(written) + " " + problem);
            failed = true;
            return;
        }
        // Looked up in its normal form, the form the tables are keyed by. The messages from here
        // on quote that form, while the one above quotes what was written.
        auto found = files_.dataFiles.find(*normal);
        if (found == files_.dataFiles.end()) {
            // A file that exists but was turned away gets the recorded reason instead of "no
            // file", which would send the reader looking for the wrong problem.
            auto refused = files_.refused.find(*normal);
            Error(file, path,
                  refused != files_.refused.end()
                      ? "path " + Quoted(*normal) + " cannot be used: it " + refused->second
                      : "no file " + Quoted(*normal) + " in the content folder");
            failed = true;
            return;
        }
        // Path and file are set together and only on success, so the two agree.
        into.path = *normal;
        into.file = found->second;
    }

    void ReadEntityRef(FileState& file, const JsonValue& value, const FieldType& type, void* field,
                       Place path, bool& failed) {
        // The three accepted forms are null, a string with an id from the same file, and
        // {"template": PATH}. Null is applied immediately and the other two are queued.
        if (value.IsNull()) {
            type.setEntity(field, nullptr);
            return;
        }
        if (value.IsString()) {
            // Ids belong to one file and asset files register none, so the reference is refused
            // here with advice that applies, not later as an unknown id.
            if (!file.holdsObjects) {
                Error(file, path,
                      "an asset cannot name an object by id; name a template with "
                      "{\"template\": PATH}");
                failed = true;
                return;
            }
            file.refs.push_back(PendingRef{RefKind::Id,
                                           std::string(value.String()),
                                           {},
                                           &type,
                                           field,
                                           path,
                                           &failed,
                                           spawning_ ? reading_ : nullptr});
            // The spawner is the object whose component is being read, passed only for an
            // instantiated field. A null one tells Resolve to add nothing to the cycle check.
            return;
        }
        // The object must have "template" as its single key. One extra key makes the whole value
        // unacceptable, which spares a separate check for unknown keys.
        const JsonValue* templatePath =
            value.IsObject() && value.size() == 1 ? Member(value, "template") : nullptr;
        if (!templatePath || !templatePath->IsString()) {
            Expected(file, path,
                     type.kind == FieldKind::ObjectRef
                         ? "an object id, {\"template\": PATH} or null"
                         : "a component id (or the id of an object holding one), "
                           "{\"template\": PATH} or null",
                     value);
            failed = true;
            return;
        }
        const std::string_view written = templatePath->String();
        std::string problem;
        // Normalised before it is queued because FindTemplate looks the name up as it is given.
        const auto normal = NormalContentPath(written, problem);
        if (!normal) {
            Error(file, AtKey(path, "template"),
                  "template path " + Quoted(written) + " " + problem);
            failed = true;
            return;
        }
        file.refs.push_back(PendingRef{RefKind::Template,
                                       *normal,
                                       {},
                                       &type,
                                       field,
                                       AtKey(path, "template"),
                                       &failed,
                                       spawning_ ? reading_ : nullptr});
    }

    // Reads a binding of a press to a named operation of a component. The shape is checked first,
    // then stray keys, then whether the file can hold such a binding, and the first problem ends
    // the read with one kind of error.
    void ReadAction(FileState& file, const JsonValue& value, const FieldType& type, void* field,
                    Place path, bool& failed) {
        if (value.IsNull()) {
            *static_cast<ActionBinding*>(field) = {};
            return;
        }
        // The object test comes before each lookup, so a string or array simply leaves both
        // pointers null and gets the general message.
        const JsonValue* component = value.IsObject() ? Member(value, "component") : nullptr;
        const JsonValue* operation = value.IsObject() ? Member(value, "operation") : nullptr;
        if (!component || !operation || !component->IsString() || !operation->IsString()) {
            Expected(file, path, "{\"component\": ID, \"operation\": NAME} or null", value);
            failed = true;
            return;
        }
        // Stricter than for objects and assets: an unknown key refuses the whole binding, so
        // nothing is queued for it.
        if (!CheckKeys(file, value, path, kActionKeys, "a press")) {
            failed = true;
            return;
        }
        if (!file.holdsObjects) {
            Error(file, path, "an asset cannot bind a press to a component");
            failed = true;
            return;
        }
        file.refs.push_back(PendingRef{RefKind::Action, std::string(component->String()),
                                       std::string(operation->String()), &type, field, path,
                                       &failed});
    }

    // --- references --------------------------------------------------------------

    void Resolve(FileState& file, PendingRef& ref) {
        // Marks the owning component or asset failed as well as reporting, so RunChecks does not
        // test a field that was left unlinked.
        auto fail = [&](std::string message) {
            Error(file, ref.path, std::move(message));
            *ref.failed = true;
        };
        switch (ref.kind) {
            case RefKind::Id: {
                // A null result has already been dealt with by FindId, so no message is added
                // here.
                const IdTarget* target = FindId(file, ref, fail);
                if (target) {
                    SetEntity(ref, target->object, target->component, "id " + Quoted(ref.name),
                              fail);
                    // Copying works on whole objects, so a reference to a component counts as
                    // copying the object it sits on. The record is added even if SetEntity refused
                    // the type, so the same reference can also be reported for a cycle.
                    const SceneObject* object =
                        target->object ? target->object : &target->component->sceneObject();
                    if (ref.spawner) {
                        spawnRefs_.push_back({ref.spawner, object, file.source->path, ref.path});
                    }
                }
                return;
            }
            case RefKind::Template: {
                const Template* found = content_->FindTemplate(ref.name);
                if (!found) {
                    return fail("no template " + Quoted(ref.name) +
                                " in the content folder (templates are levels/**.json and "
                                "templates/**.json)");
                }
                // A template reference hands over the root object. For a field that wants a
                // component, SetEntity then searches the components of that root, not those of its
                // children.
                SetEntity(ref, &found->root(), nullptr, "template " + Quoted(ref.name), fail);
                if (ref.spawner) {
                    spawnRefs_.push_back(
                        {ref.spawner, &found->root(), file.source->path, ref.path});
                }
                return;
            }
            case RefKind::Asset: {
                std::shared_ptr<Asset> asset = content_->FindAsset(ref.name);
                if (!asset) {
                    return fail("no asset named " + Quoted(ref.name));
                }
                // The asset types must be equal: a field accepts its own declared asset type and
                // no other.
                if (asset->assetType() != ref.type->assetType) {
                    return fail("asset " + Quoted(ref.name) + " is a " +
                                std::string(asset->assetType()) + ", expected a " +
                                std::string(ref.type->assetType));
                }
                ref.type->setAsset(ref.field, std::move(asset));
                return;
            }
            case RefKind::Action: {
                const IdTarget* target = FindId(file, ref, fail);
                if (!target) {
                    return;
                }
                // Null when the id names an object, in which case the search below has to supply
                // it.
                Component* component = target->component;
                if (target->object) {
                    // The first component in attachment order that has the operation is bound. If
                    // the second and third components both offer it, the second is used; naming
                    // the component's own id picks a particular one.
                    for (const auto& candidate : target->object->components()) {
                        if (candidate->type().FindOperation(ref.operation)) {
                            component = candidate.get();
                            break;
                        }
                    }
                    if (!component) {
                        return fail("object " + Quoted(ref.name) +
                                    " has no component with an operation " + Quoted(ref.operation));
                    }
                } else if (!component->type().FindOperation(ref.operation)) {
                    // Listing what the component does offer turns a misspelt operation into
                    // something that can be corrected from the message alone.
                    std::string known;
                    for (const OperationInfo& operation : component->type().operations) {
                        known += known.empty() ? "" : ", ";
                        known += operation.name;
                    }
                    return fail(std::string(component->type().name) + " has no operation " +
                                Quoted(ref.operation) +
                                (known.empty() ? " (it has none)" : " (it has " + known + ")"));
                }
                // Target and operation are written together after both have been verified, so a
                // failed action leaves the binding as it was.
                auto& binding = *static_cast<ActionBinding*>(ref.field);
                binding.target = Ref<Component>(component);
                binding.operation = ref.operation;
                return;
            }
        }
    }

    // The id's target; nullptr after reporting it missing, or silently when it
    // belongs to a component whose unknown type was reported already.
    template <class Fail>
    const IdTarget* FindId(FileState& file, PendingRef& ref, Fail& fail) {
        // The search is limited to the ids of the file the reference was written in. The pointer
        // returned stays valid because no ids are added once reading is over.
        auto it = file.ids.find(ref.name);
        if (it == file.ids.end()) {
            fail("no object or component with id " + Quoted(ref.name) + " in this file");
            return nullptr;
        }
        if (!it->second.object && !it->second.component) {
            *ref.failed = true;
            return nullptr;
        }
        return &it->second;
    }

    template <class Fail>
    void SetEntity(PendingRef& ref, SceneObject* object, Component* component,
                   const std::string& what, Fail& fail) {
        // Needs exactly one of object and component. An object field takes an object only, so the
        // id of a component is refused even though that component sits on an object. A component
        // field takes either, and for an object picks a component from it.
        const FieldType& type = *ref.type;
        if (type.kind == FieldKind::ObjectRef) {
            if (!object) {
                return fail(what + " is a " + std::string(component->type().name) +
                            " component, expected an object");
            }
            type.setEntity(ref.field, object);
            return;
        }
        if (component) {
            if (!type.acceptsEntity(component)) {
                return fail(what + " is a " + std::string(component->type().name) +
                            ", expected a " + std::string(RefTarget(type)));
            }
            type.setEntity(ref.field, component);
            return;
        }
        // The first component the field accepts wins, in attachment order. When an object holds
        // two of the wanted type, the second can be reached only through its own id.
        for (const auto& candidate : object->components()) {
            if (type.acceptsEntity(candidate.get())) {
                type.setEntity(ref.field, candidate.get());
                return;
            }
        }
        fail(what + " names an object with no " + std::string(RefTarget(type)));
    }

    // --- authored checks ---------------------------------------------------------

    // Instantiating an object copies its subtree, and every component in that
    // copy that instantiates something does so in turn; a reference back into
    // the tree being copied is remapped to the copy. So a spawning field must
    // never lead, directly or through other templates, back to an object that
    // holds it: that would copy without end. Each such cycle is reported once,
    // at the first reference of it in file order.
    void CheckSpawnCycles() {
        // Nodes: the objects copied. An edge runs from a copied object to every
        // target of a spawner inside it.
        std::unordered_map<const SceneObject*, size_t> node;
        // Translates a node number back to its object, for the messages. Only targets become
        // nodes: an object that nothing copies cannot lie on a cycle, even if it has a spawner.
        std::vector<const SceneObject*> objects;
        for (const SpawnRef& ref : spawnRefs_) {
            // The number offered is the current size, which is the index the object gets on the
            // next line if it is new. A target seen before keeps its number.
            if (node.try_emplace(ref.target, objects.size()).second) {
                objects.push_back(ref.target);
            }
        }
        auto holders = [&](const SpawnRef& ref) {  // the nodes whose copy holds the spawner
            std::vector<size_t> found;
            // Climbs all the way up rather than stopping at the first match, because an object and
            // one of its ancestors can both be targets, and copying either one copies the spawner.
            for (const SceneObject* at = ref.spawner; at; at = at->parent()) {
                if (auto it = node.find(at); it != node.end()) {
                    found.push_back(it->second);
                }
            }
            return found;
        };
        // Suppose template A instantiates B and B instantiates A, with A read first. B becomes
        // node 0 and A node 1; A's reference gives the edge 1 to 0 and B's gives 0 to 1. Both end
        // in one strong component, and A's reference reports the chain B -> A.
        std::vector<std::vector<size_t>> out(objects.size());
        for (const SpawnRef& ref : spawnRefs_) {
            for (size_t from : holders(ref)) {
                out[from].push_back(node.at(ref.target));
            }
        }
        // Several spawners in one object may share a target. Dropping the repeated edges changes
        // no result and saves the walks below from following them again.
        for (auto& edges : out) {
            std::sort(edges.begin(), edges.end());
            edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        }
        const std::vector<size_t> component = StrongComponents(out);

        // The first reference of each cycle, in file order, reports it.
        std::vector<bool> reported(objects.size(), false);  // by component
        for (const SpawnRef& ref : spawnRefs_) {
            const size_t target = node.at(ref.target);
            // Reports are counted per strong component, so loops that share a node produce one
            // error between them.
            if (reported[component[target]]) {
                continue;
            }
            // The direct case, where the target contains the spawner. The loop below would find it
            // too, as a loop of its own, but this message says more plainly what is wrong.
            if (Within(*ref.spawner, *ref.target)) {
                reported[component[target]] = true;
                errors_.push_back({ref.file, JsonPlace::Spell(ref.path),
                                   "instantiates " + Describe(*ref.target) +
                                       ", which holds this component: it would copy itself "
                                       "without end"});
                continue;
            }
            // This reference is an edge from each of its holders to the target. If a holder is in
            // the target's component there is also a way back, so the edge closes a cycle; if not,
            // the target never leads back to that holder.
            for (size_t holder : holders(ref)) {
                if (component[holder] != component[target]) {
                    continue;
                }
                reported[component[target]] = true;
                std::string chain;
                // Runs from what this reference instantiates to the object that holds it, so the
                // chain reads in the order the copies would be made.
                for (size_t step : ShortestPath(out, target, holder)) {
                    chain += (chain.empty() ? "" : " -> ") + Describe(*objects[step]);
                }
                errors_.push_back({ref.file, JsonPlace::Spell(ref.path),
                                   "instantiates " + chain +
                                       ", which instantiates this again: they would copy each "
                                       "other without end"});
                break;
            }
        }
    }

    // The strongly connected component of every node (Tarjan's algorithm,
    // without recursion, so a long chain cannot exhaust the stack).
    static std::vector<size_t> StrongComponents(const std::vector<std::vector<size_t>>& out) {
        // Marks nodes not yet visited, and cannot collide with a real visit number or component
        // number.
        const size_t unseen = SIZE_MAX;
        std::vector<size_t> index(out.size(), unseen), low(out.size(), 0);
        std::vector<size_t> component(out.size(), unseen);
        std::vector<bool> onStack(out.size(), false);
        std::vector<size_t> stack;
        // Takes the place of the call stack: each entry is a node and how far its edges have been
        // followed, so a suspended node resumes where it stopped.
        std::vector<std::pair<size_t, size_t>> walk;  // node, next edge to follow
        size_t counter = 0, components = 0;
        for (size_t root = 0; root < out.size(); ++root) {
            if (index[root] != unseen) {
                continue;
            }
            walk.push_back({root, 0});
            while (!walk.empty()) {
                const size_t at = walk.back().first;
                // A reference into the top entry of walk. Pushing onto walk can invalidate it, so
                // the code goes straight to the next round after a push and does not touch it
                // again.
                size_t& edge = walk.back().second;
                // Edge 0 means the node has just been entered: it gets its visit number and joins
                // the stack of nodes not yet assigned to a component.
                if (edge == 0 && index[at] == unseen) {
                    index[at] = low[at] = counter++;
                    stack.push_back(at);
                    onStack[at] = true;
                }
                if (edge < out[at].size()) {
                    const size_t to = out[at][edge++];
                    if (index[to] == unseen) {
                        walk.push_back({to, 0});
                    } else if (onStack[to]) {
                        // The target is an unassigned node visited earlier, so this node can reach
                        // back at least that far. A target that has left the stack belongs to a
                        // finished component and is ignored.
                        low[at] = std::min(low[at], index[to]);
                    }
                    continue;
                }
                // All edges are followed, which corresponds to returning from a recursive call:
                // the parent learns how far back this node could reach.
                walk.pop_back();
                if (!walk.empty()) {
                    const size_t parent = walk.back().first;
                    low[parent] = std::min(low[parent], low[at]);
                }
                // Nothing earlier can be reached, so this node and everything above it on the
                // stack form one component. For the edges 0 to 1, 1 to 0 and 2 to 0, nodes 1 and 0
                // are popped together as component 0, then 2 alone as component 1.
                if (low[at] == index[at]) {
                    size_t member;
                    do {
                        member = stack.back();
                        stack.pop_back();
                        onStack[member] = false;
                        component[member] = components;
                    } while (member != at);
                    ++components;
                }
            }
        }
        return component;
    }

    // The nodes from `from` to `to` along the fewest edges, both included.
    static std::vector<size_t> ShortestPath(const std::vector<std::vector<size_t>>& out,
                                            size_t from, size_t to) {
        // A breadth-first search in which each node remembers the one it was first reached from.
        // SIZE_MAX means not reached, and the start is its own predecessor so that it is not
        // entered again.
        std::vector<size_t> cameFrom(out.size(), SIZE_MAX);
        cameFrom[from] = from;
        std::deque<size_t> queue{from};
        while (!queue.empty() && cameFrom[to] == SIZE_MAX) {
            const size_t at = queue.front();
            queue.pop_front();
            for (size_t next : out[at]) {
                if (cameFrom[next] == SIZE_MAX) {
                    cameFrom[next] = at;
                    queue.push_back(next);
                }
            }
        }
        std::vector<size_t> path{to};
        // Walks back along the predecessors, which requires that the end was reached; the caller
        // ensures it by passing two nodes of one strong component. With edges 0 to 1 and 1 to 2,
        // going from 0 to 2 collects 2, 1, 0 and is then reversed. Equal ends give a path of one
        // node.
        while (path.back() != from) {
            path.push_back(cameFrom[path.back()]);
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

    static bool Within(const SceneObject& object, const SceneObject& tree) {
        // Starts at the object itself, so an object counts as within its own tree.
        for (const SceneObject* at = &object; at; at = at->parent()) {
            if (at == &tree) {
                return true;
            }
        }
        return false;
    }

    // "template \"levels/a.json\"" for a template's root, else the object by
    // name and file.
    std::string Describe(const SceneObject& object) const {
        // The owner is found from the root's address: a match among the templates gives the file,
        // and no match leaves the scene file assumed at the start.
        const SceneObject* root = &object;
        while (root->parent()) {
            root = root->parent();
        }
        std::string file = std::string(ContentFiles::kSceneFile);
        for (const auto& [path, held] : content_->templates_) {
            if (&held->root() == root) {
                file = path;
            }
        }
        // Only the root of a template is called a template. An object deeper in one is given by
        // name with the template's file, and the scene's own objects by name with the scene file.
        if (root == &object && file != ContentFiles::kSceneFile) {
            return "template " + Quoted(file);
        }
        return "object " + Quoted(object.name) + " of " + file;
    }

    // The components the game declared it cannot run without must sit on an
    // active object of the scene: an inactive one is never created.
    void CheckSceneRequirements() {
        const auto& required = components_.sceneRequirements();
        // When the scene did not parse there are no components to look at, and each requirement
        // would be reported as unmet on top of the real error.
        if (required.empty() || !sceneRead_) {
            return;
        }
        // Relies on ReadAll reading the scene before anything else. Only components written in the
        // scene file count, not those in templates it refers to.
        const FileState& scene = states_.front();
        for (const SceneRequirement& requirement : required) {
            const ComponentRecord* inactive = nullptr;
            bool found = false;
            for (const ComponentRecord& record : scene.components) {
                if (!requirement.type->isInstance(record.component)) {
                    continue;
                }
                // Looks at active flags and not at whether the component is enabled, so a disabled
                // one on an active object meets the requirement.
                if (ActiveInScene(record.component->sceneObject())) {
                    found = true;
                    break;
                }
                // Keeps the first inactive match, so the error can point at a component that
                // exists instead of saying the scene has none. A later active match still settles
                // the requirement without an error.
                inactive = inactive ? inactive : &record;
            }
            if (found) {
                continue;
            }
            const std::string name(requirement.type->name);
            if (inactive) {
                Error(scene, inactive->path,
                      name +
                          " is on an inactive object, so it never starts; the game needs an "
                          "active " +
                          name + ": " + requirement.role);
            } else {
                Error(scene, {},
                      "the scene has no " + name + "; the game needs one: " + requirement.role);
            }
        }
    }

    static bool ActiveInScene(const SceneObject& object) {
        // One inactive ancestor makes the object inactive, whatever its own flag says. The walk
        // stops before the root, which has no parent, so the root's flag is not consulted.
        for (const SceneObject* at = &object; at && at->parent(); at = at->parent()) {
            if (!at->activeFlag()) {
                return false;
            }
        }
        return true;
    }

    // Components first: what they load to check themselves (a renderer its model)
    // stays loaded, so the asset's own check need not read it again. A file holds
    // either assets or objects, so the errors come out in the same order.
    void RunChecks() {
        for (FileState& file : states_) {
            for (ComponentRecord& record : file.components) {
                // The flag covers references that failed to resolve as well as values that failed
                // to read, which is why this runs after Resolve.
                if (record.failed) {
                    continue;  // its values are not as written; the field errors say why
                }
                // A new collector for each record, so messages cannot be attributed to the wrong
                // component. They are placed at the component as a whole, not at one of its
                // fields.
                AuthoredCheck check;
                record.component->Check(check);
                for (const std::string& message : check.errors()) {
                    Error(file, record.path,
                          std::string(record.component->type().name) + ": " + message);
                }
            }
        }
        for (FileState& file : states_) {
            for (AssetRecord& record : file.assets) {
                if (record.failed) {
                    continue;
                }
                AuthoredCheck check;
                record.asset->CheckAuthored(check);
                for (const std::string& message : check.errors()) {
                    Error(file, record.path,
                          std::string(record.asset->assetType()) + " " +
                              Quoted(record.asset->name) + ": " + message);
                }
            }
        }
    }

    // The registries are used to look up types by name, the first for components and the second
    // for assets.
    const ComponentRegistry& components_;
    const AssetRegistry& assetTypes_;
    // Must stay unchanged during the load: file states point at its entries, and places and asset
    // origins hold views of its text and paths.
    const ContentFiles& files_;
    std::unique_ptr<Content> content_;
    ContentErrors errors_;
    // A deque so that adding a file leaves the earlier states where they are. The order is scene,
    // templates, assets, and it becomes the order in which references are resolved and checks are
    // run.
    std::deque<FileState> states_;
    struct AssetOrigin {
        std::string_view file;
        Place path;
    };
    // Used for detecting repeated names and saying where the first was; the assets themselves are
    // in the Content.
    std::unordered_map<std::string, AssetOrigin> assetOrigins_;
    // Supplies the nodes behind every stored place, so it has to last until the final error is
    // written. Errors hold spelled-out paths and do not need it.
    JsonPlaces places_;
    std::string_view text_;  // of the file being read
    // Filled by Resolve in file order and read by CheckSpawnCycles, which depends on that order to
    // choose the reference it reports.
    std::vector<SpawnRef> spawnRefs_;
    const SceneObject* reading_ = nullptr;  // the object whose component's fields are read
    bool spawning_ = false;                 // the field read is an instantiated one
    bool sceneRead_ = false;                // the scene file parsed; it is the first file state
};

ContentLoader::ContentLoader(const ComponentRegistry& components, const AssetRegistry& assets)
    : components_(components), assets_(assets) {}

ContentLoadResult ContentLoader::Load(const ContentFiles& files) const {
    // A new builder for each call means one load leaves nothing behind for the next.
    return ContentBuilder(components_, assets_, files).Build();
}

ContentLoadResult ContentLoader::Load(const std::filesystem::path& root) const {
    // Held in a local for the whole load, because the builder works through references into it.
    // Errors from gathering the files travel inside it and come out in the result with the rest.
    const ContentFiles files = ContentFiles::Read(root);
    return Load(files);
}

}  // namespace stackyard
