/*
 * Feeds small content trees, written as JSON strings in memory, through ContentLoader and checks
 * the text of the errors that come back. LoadErrors does the shared work: it registers the test
 * types, fills a ContentFiles, loads it and turns the errors into lines in the order the loader
 * gave them. Faults that can be shown in a few lines of JSON sit in a table, where a case passes
 * if it gives exactly its one expected line. The tests after the table cover what does not fit
 * there: content that must load without error, generated input, a registry with a required
 * component, and several errors at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/content/ContentLoader.h"
#include "tests/platform/content/TestTypes.h"

namespace stackyard {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Files = std::vector<std::pair<std::string, std::string>>;

// Loads `files` as one content folder and returns its errors as text, empty when there are none.
// Registries and tree are built anew on every call, so nothing registered or loaded by one test
// reaches the next. `loaded`, if given, receives result.ok(), which lets a test check the verdict
// apart from the messages.
std::vector<std::string> LoadErrors(const Files& files, bool* loaded = nullptr) {
    ComponentRegistry components;
    AssetRegistry assets;
    // The loader looks type names up in these two registries, so they are filled before it runs.
    // Without this a case about a bad field of Gauge would stop at "unknown component type"
    // instead.
    contenttest::RegisterTestTypes(components, assets);
    ContentFiles tree;
    for (const auto& [path, text] : files) {
        tree.Add(path, text);
    }
    // This entry joins the files of every case, and its second argument is a path, not JSON text.
    // The "missing file" case therefore asks for audio/none.wav in a tree that does hold an audio
    // file. A case that lists audio/hit.wav itself would add the same path twice.
    tree.Add("audio/hit.wav", "/data/audio/hit.wav");
    ContentLoadResult result = ContentLoader(components, assets).Load(tree);
    // Tests that look only at the messages leave the pointer at its null default, so it is written
    // only when given.
    if (loaded) {
        *loaded = result.ok();
    }
    // The loader's order is kept, neither sorted nor made unique. ElementsAre compares position by
    // position, so a change in the order of reporting, or an error reported twice, shows up as a
    // failure.
    std::vector<std::string> lines;
    for (const ContentError& error : result.errors) {
        lines.push_back(error.ToString());
    }
    return lines;
}

// A template file whose root holds the given components (a JSON array).
std::string Components(const std::string& components) {
    // The argument is pasted in as it stands, with no parsing or quoting, so the caller must pass
    // valid JSON: "[]" gives {"root": {"id": "root", "components": []}}. The fixed id lets a field
    // refer to the root object, as the "object without the component" case does with "gauge":
    // "root". Component number N is then found in messages at /root/components/N.
    return R"({"root": {"id": "root", "components": )" + components + "}}";
}

// Two assets of different types serve two cases. Asking for "Green" finds no such name, while
// asking for "Hit" where a Paint is wanted finds the name with the wrong type.
const std::string kPaints =
    R"({"assets": [{"name": "Red", "type": "Paint"}, {"name": "Hit", "type": "Clip"}]})";

// One row of the table. The rows fill it by position in braces, so reordering these members means
// reordering every row.
struct ErrorCase {
    // Also becomes the end of the test's name, with each character that is not a letter or digit
    // turned into '_'. GoogleTest wants these names unique, so two texts that differ only in
    // punctuation, such as "a b" and "a-b", would clash.
    const char* what;
    // Pairs of path in the content folder and file text. Most rows need a single file; duplicate
    // asset names and the ring of three templates need several, because the fault lies between
    // files.
    Files files;
    std::string expected;  // the one error reported
};

class ContentErrorsTest : public ::testing::TestWithParam<ErrorCase> {};

// ElementsAre with a single string asks for exactly one error with exactly that text. A second
// error that merely follows from the first, such as a complaint about a component already refused,
// fails the case just as a wrong message does.
TEST_P(ContentErrorsTest, NamesFilePathAndWhatWasExpected) {
    // Starts as true so that the check for false below can pass only if LoadErrors has really
    // written the loader's verdict here.
    bool loaded = true;
    EXPECT_THAT(LoadErrors(GetParam().files, &loaded), ElementsAre(GetParam().expected));
    EXPECT_FALSE(loaded);
}

// The file name and separator that open each message about templates/t.json. Rows whose error lies
// in another file spell the whole line out.
const std::string kT = "templates/t.json: ";

INSTANTIATE_TEST_SUITE_P(
    Table, ContentErrorsTest,
    ::testing::Values(
        ErrorCase{"syntax error with line and column",
                  {{"templates/t.json", "{\n  \"root\": {\n    \"name\": \"x\",\n  }\n}"}},
                  kT + "line 4, column 3: syntax error while parsing object key - unexpected "
                       "'}'; expected string literal"},
        ErrorCase{"number too large for JSON",
                  {{"templates/t.json", "{\"root\": {\"name\": 1e999}}"}},
                  kT + "line 1, column 19: number overflow parsing '1e999'"},
        ErrorCase{"duplicate key",
                  {{"templates/t.json", R"({"root": {"name": "a", "tag": "t", "name": "b"}})"}},
                  kT + "/root/name: duplicate key \"name\""},
        ErrorCase{"top level of a template file",
                  {{"templates/t.json", R"({"root": {}, "objects": []})"}},
                  kT + "/objects: unknown key \"objects\"; a template file has root"},
        ErrorCase{"control characters kept to one line",
                  {{"templates/t.json", "{\"root\": {\"na\\nme\\u0001\": 1}}"}},
                  kT + "/root/na\\nme\\x01: unknown key \"na\\nme\\x01\"; an object has id, "
                       "name, tag, active, transform, components, children"},
        ErrorCase{"unknown key in an object",
                  {{"templates/t.json", R"({"root": {"compnents": []}})"}},
                  kT + "/root/compnents: unknown key \"compnents\"; an object has id, name, tag, "
                       "active, transform, components, children"},
        ErrorCase{"transform of the wrong shape",
                  {{"templates/t.json", R"({"root": {"transform": {"position": [1, 2]}}})"}},
                  kT + "/root/transform/position: expected an array of 3 numbers, got an array"},
        ErrorCase{"component without a type",
                  {{"templates/t.json", Components(R"([{"fields": {}}])")}},
                  kT + "/root/components/0: missing \"type\": a component names its type"},
        ErrorCase{"unknown component type",
                  {{"templates/t.json", Components(R"([{"type": "Nope"}])")}},
                  kT + "/root/components/0/type: unknown component type \"Nope\""},
        ErrorCase{
            "unknown field",
            {{"templates/t.json", Components(R"([{"type": "Gauge", "fields": {"capacty": 3}}])")}},
            kT + "/root/components/0/fields/capacty: Gauge has no field \"capacty\""},
        // A key read through an escape is named as written, '/' and '~' escaped in the path.
        ErrorCase{
            "unknown field with / and ~",
            {{"templates/t.json", Components(R"([{"type": "Gauge", "fields": {"a\/b~c": 3}}])")}},
            kT + "/root/components/0/fields/a~1b~0c: Gauge has no field \"a/b~c\""},
        ErrorCase{"string for an integer",
                  {{"templates/t.json",
                    Components(R"([{"type": "Gauge", "fields": {"capacity": "3"}}])")}},
                  kT + "/root/components/0/fields/capacity: expected an integer, got a string"},
        ErrorCase{"fraction for an integer",
                  {{"templates/t.json",
                    Components(R"([{"type": "Gauge", "fields": {"capacity": 2.5}}])")}},
                  kT + "/root/components/0/fields/capacity: expected an integer, got a number"},
        ErrorCase{"integer beyond int",
                  {{"templates/t.json",
                    Components(R"([{"type": "Gauge", "fields": {"capacity": 3000000000}}])")}},
                  kT + "/root/components/0/fields/capacity: expected an integer that fits an "
                       "int, got an integer"},
        ErrorCase{"number beyond float",
                  {{"templates/t.json",
                    Components(R"([{"type": "Holder", "fields": {"speed": 1e300}}])")}},
                  kT + "/root/components/0/fields/speed: expected a number a float can hold, "
                       "got a number"},
        ErrorCase{"colour channel beyond 1",
                  {{"templates/t.json",
                    Components(R"([{"type": "Holder", "fields": {"tint": [255, 0, 0]}}])")}},
                  kT + "/root/components/0/fields/tint: expected a colour: \"#rrggbb\", "
                       "\"#rrggbbaa\", or an array of 3 or 4 numbers from 0 to 1, got an array"},
        ErrorCase{"wrong element in a list",
                  {{"templates/t.json",
                    Components(R"([{"type": "Holder", "fields": {"numbers": [1, true]}}])")}},
                  kT + "/root/components/0/fields/numbers/1: expected an integer, got true"},
        ErrorCase{"unknown field of a struct",
                  {{"templates/t.json",
                    Components(R"([{"type": "Holder", "fields": {"steps": [{"delay": 1}]}}])")}},
                  kT + "/root/components/0/fields/steps/0/delay: Step has no field \"delay\""},
        ErrorCase{"dangling id",
                  {{"templates/t.json",
                    Components(R"([{"type": "Holder", "fields": {"object": "ghost"}}])")}},
                  kT + "/root/components/0/fields/object: no object or component with id "
                       "\"ghost\" in this file"},
        // Named once the file's document is gone: keys written with escapes are
        // kept for the message.
        ErrorCase{
            "dangling id under escaped keys",
            {{"templates/t.json",
              Components(
                  R"([{"type": "Holder", "fields": {"st\u0065ps": [{"targ\u0065t": "ghost"}]}}])")}},
            kT + "/root/components/0/fields/steps/0/target: no object or component with id "
                 "\"ghost\" in this file"},
        ErrorCase{"component of the wrong type",
                  {{"templates/t.json",
                    Components(R"([{"id": "h", "type": "Holder", "fields": {"gauge": "h"}}])")}},
                  kT + "/root/components/0/fields/gauge: id \"h\" is a Holder, expected a Gauge"},
        ErrorCase{"component where an object is expected",
                  {{"templates/t.json",
                    Components(R"([{"id": "h", "type": "Holder", "fields": {"object": "h"}}])")}},
                  kT + "/root/components/0/fields/object: id \"h\" is a Holder component, "
                       "expected an object"},
        ErrorCase{"object without the component",
                  {{"templates/t.json",
                    Components(R"([{"type": "Holder", "fields": {"gauge": "root"}}])")}},
                  kT + "/root/components/0/fields/gauge: id \"root\" names an object with no "
                       "Gauge"},
        ErrorCase{"duplicate id",
                  {{"templates/t.json", R"({"root": {"children": [{"id": "a"}, {"id": "a"}]}})"}},
                  kT + "/root/children/1/id: duplicate id \"a\" (first at /root/children/0)"},
        ErrorCase{
            "template path that is absolute",
            {{"templates/t.json",
              Components(
                  R"([{"type": "Holder", "fields": {"object": {"template": "/etc/passwd"}}}])")}},
            kT + "/root/components/0/fields/object/template: template path "
                 "\"/etc/passwd\" is absolute; expected a path relative to the content "
                 "folder"},
        ErrorCase{
            "template path that climbs out",
            {{"templates/t.json",
              Components(
                  R"([{"type": "Holder", "fields": {"object": {"template": "templates/../../t.json"}}}])")}},
            kT + "/root/components/0/fields/object/template: template path "
                 "\"templates/../../t.json\" climbs out with \"..\"; expected a path inside "
                 "the content folder"},
        ErrorCase{
            "missing template",
            {{"templates/t.json",
              Components(
                  R"([{"type": "Holder", "fields": {"objects": [{"template": "templates/none.json"}]}}])")}},
            kT + "/root/components/0/fields/objects/0/template: no template "
                 "\"templates/none.json\" in the content folder (templates are "
                 "levels/**.json and templates/**.json)"},
        ErrorCase{"missing asset",
                  {{"templates/t.json",
                    Components(R"([{"type": "Holder", "fields": {"paint": "Green"}}])")},
                   {"assets/a.json", kPaints}},
                  kT + "/root/components/0/fields/paint: no asset named \"Green\""},
        ErrorCase{"asset of the wrong type",
                  {{"templates/t.json",
                    Components(R"([{"type": "Holder", "fields": {"paint": "Hit"}}])")},
                   {"assets/a.json", kPaints}},
                  kT + "/root/components/0/fields/paint: asset \"Hit\" is a Clip, expected a "
                       "Paint"},
        ErrorCase{
            "file path that climbs out",
            {{"templates/t.json",
              Components(R"([{"type": "Holder", "fields": {"sound": "audio/../../x.wav"}}])")}},
            kT + "/root/components/0/fields/sound: path \"audio/../../x.wav\" climbs out "
                 "with \"..\"; expected a path inside the content folder"},
        ErrorCase{"file path that is absolute",
                  {{"templates/t.json",
                    Components(R"([{"type": "Holder", "fields": {"sound": "/etc/passwd"}}])")}},
                  kT + "/root/components/0/fields/sound: path \"/etc/passwd\" is absolute; "
                       "expected a path relative to the content folder"},
        ErrorCase{"missing file",
                  {{"templates/t.json",
                    Components(R"([{"type": "Holder", "fields": {"sound": "audio/none.wav"}}])")}},
                  kT + "/root/components/0/fields/sound: no file \"audio/none.wav\" in the "
                       "content folder"},
        ErrorCase{"press naming an operation the component lacks",
                  {{"templates/t.json", Components(R"([{"id": "g", "type": "Gauge"},
                                   {"type": "Holder", "fields": {"press": {"component": "g", "operation": "Drain"}}}])")}},
                  kT + "/root/components/1/fields/press: Gauge has no operation \"Drain\" (it "
                       "has Fill)"},
        ErrorCase{
            "press without an operation",
            {{"templates/t.json",
              Components(R"([{"type": "Holder", "fields": {"press": {"component": "g"}}}])")}},
            kT + "/root/components/0/fields/press: expected {\"component\": ID, "
                 "\"operation\": NAME} or null, got an object"},
        ErrorCase{
            "authored check of a component",
            {{"templates/t.json", Components(R"([{"type": "Gauge", "fields": {"capacity": 0}}])")}},
            kT + "/root/components/0: Gauge: capacity must be at least 1"},
        ErrorCase{
            "a number outside the range its field is described with",
            {{"templates/t.json", Components(R"([{"type": "Gauge", "fields": {"level": -4}}])")}},
            kT + "/root/components/0: Gauge: level -4 is outside 0 to 1000"},
        ErrorCase{"unknown asset type",
                  {{"assets/a.json", R"({"assets": [{"name": "X", "type": "Texture"}]})"}},
                  "assets/a.json: /assets/0/type: unknown asset type \"Texture\""},
        ErrorCase{"duplicate asset name across files",
                  {{"assets/a.json", R"({"assets": [{"name": "Red", "type": "Paint"}]})"},
                   {"assets/b.json", R"({"assets": [{"name": "Red", "type": "Clip"}]})"}},
                  "assets/b.json: /assets/0/name: duplicate asset name \"Red\" (first in "
                  "assets/a.json at /assets/0)"},
        ErrorCase{"asset naming an object by id",
                  {{"assets/a.json",
                    R"({"assets": [{"name": "Hit", "type": "Clip", "fields": {"prefab": "x"}}]})"}},
                  "assets/a.json: /assets/0/fields/prefab: an asset cannot name an object by "
                  "id; name a template with {\"template\": PATH}"},
        ErrorCase{
            "a template that copies itself",
            {{"templates/t.json",
              Components(
                  R"([{"type": "Spawner", "fields": {"prefab": {"template": "templates/t.json"}}}])")}},
            kT + "/root/components/0/fields/prefab/template: instantiates template "
                 "\"templates/t.json\", which holds this component: it would copy itself "
                 "without end"},
        ErrorCase{"an object that copies the subtree holding it",
                  {{"templates/t.json", R"({"root": {"children": [{"id": "part", "children": [
                        {"components": [{"type": "Spawner", "fields": {"more": [null, "part"]}}]}]}]}})"}},
                  kT + "/root/children/0/children/0/components/0/fields/more/1: instantiates "
                       "object \"part\" of templates/t.json, which holds this component: it "
                       "would copy itself without end"},
        ErrorCase{
            "three templates that copy each other in a ring",
            {{"templates/a.json",
              Components(
                  R"([{"type": "Spawner", "fields": {"prefab": {"template": "templates/b.json"}}}])")},
             {"templates/b.json",
              Components(
                  R"([{"type": "Spawner", "fields": {"prefab": {"template": "templates/c.json"}}}])")},
             {"templates/c.json",
              Components(
                  R"([{"type": "Spawner", "fields": {"more": [{"template": "templates/a.json"}]}}])")}},
            "templates/a.json: /root/components/0/fields/prefab/template: instantiates "
            "template \"templates/b.json\" -> template \"templates/c.json\" -> template "
            "\"templates/a.json\", which instantiates this again: they would copy each "
            "other without end"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) {
        // Builds the last part of the test's name, for which GoogleTest accepts only letters,
        // digits and underscores. "unknown field with / and ~" becomes
        // "unknown_field_with___and__".
        std::string name;
        for (const char* c = info.param.what; *c; ++c) {
            // std::isalnum is undefined for negative values other than EOF, and plain char may be
            // signed, so the character goes through unsigned char first.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

// Only fields that copy their target count: templates may name each other
// otherwise, and may copy what lies beside them.
TEST(ContentErrors, CopyingASiblingOrATemplateThatNamesUsBackIsNoCycle) {
    // In a.json the Spawner copies "prop", which lies beside the object holding the Spawner and
    // not above it, and also copies b.json. The way back from b.json to a.json runs through a
    // Holder's "object", which refers without copying. Following copies alone therefore leads from
    // a.json to b.json and ends there. Had b.json used a Spawner for that reference, this would be
    // a ring.
    EXPECT_THAT(
        LoadErrors(
            {{"templates/a.json", R"({"root": {"children": [{"id": "prop"},
            {"components": [{"type": "Spawner", "fields": {"prefab": "prop",
                                                       "more": [{"template": "templates/b.json"}]}},
                            {"type": "Holder", "fields": {"object": {"template": "templates/b.json"}}}]}]}})"},
             {"templates/b.json",
              Components(
                  R"([{"type": "Holder", "fields": {"object": {"template": "templates/a.json"}}}])")}}),
        ::testing::IsEmpty());
}

// Each of 300 templates copies the next and the last copies the first. Every one of them is part
// of the same ring, yet the loader must report it once and not once per template.
TEST(ContentErrors, ALongRingOfTemplatesIsOneError) {
    Files files;
    // Must not exceed 1000, since the names below have room for three digits.
    const int count = 300;
    // Pads the number with zeros to three digits: 7 gives "templates/t007.json". Text order then
    // equals number order, so name(0) is first both as added and as sorted. With four digits the
    // unsigned subtraction would wrap round to a huge length and the string constructor would
    // throw.
    auto name = [](int i) {
        std::string number = std::to_string(i);
        return "templates/t" + std::string(3 - number.size(), '0') + number + ".json";
    };
    for (int i = 0; i < count; ++i) {
        // The remainder closes the ring: 0 points to 1, and 299 points to 300 % 300 = 0. The raw
        // strings join into one component list, for i = 0 [{"type": "Spawner", "fields":
        // {"prefab": {"template": "templates/t001.json"}}}].
        files.push_back({name(i), Components(R"([{"type": "Spawner", "fields": {"prefab": )"
                                             R"({"template": ")" +
                                             name((i + 1) % count) + R"("}}}])")});
    }
    const auto errors = LoadErrors(files);
    // ASSERT and not EXPECT, because errors[0] is read next and an empty list would make that
    // undefined.
    ASSERT_EQ(errors.size(), 1u);
    // Only the two ends of the chain are compared: here the place of the error and the first step,
    // below the last step back to the start. The templates between them are not checked.
    EXPECT_THAT(errors[0], ::testing::StartsWith(name(0) +
                                                 ": /root/components/0/fields/prefab/"
                                                 "template: instantiates template \"" +
                                                 name(1) + "\" -> "));
    EXPECT_THAT(errors[0], HasSubstr("\"" + name(299) + "\" -> template \"" + name(0) +
                                     "\", which instantiates this again"));
}

// The components a game declares its scene cannot do without.
TEST(ContentErrors, ASceneWithoutARequiredComponentOnAnActiveObjectIsRefused) {
    // LoadErrors keeps its registries to itself, so this helper repeats its steps in order to add
    // a requirement before loading. It takes the text of scene.json alone.
    auto errors = [](const std::string& scene) {
        ComponentRegistry components;
        AssetRegistry assets;
        contenttest::RegisterTestTypes(components, assets);
        // The string is the reason the game gives, and it must come back after the last colon of
        // both messages expected below.
        components.RequireInScene<contenttest::Gauge>("it shows the level");
        ContentFiles tree;
        tree.Add("scene.json", scene);
        std::vector<std::string> lines;
        // The loop runs over a member of the result that Load hands back. Naming the member
        // directly keeps a result returned by value alive until the loop ends; going through a
        // further function call that returns a reference would not do so before C++23.
        for (const ContentError& error : ContentLoader(components, assets).Load(tree).errors) {
            lines.push_back(error.ToString());
        }
        return lines;
    };
    // The Gauge sits on a child, not on a top-level object, so the search has to go down the tree
    // to be satisfied.
    EXPECT_THAT(errors(R"({"objects": [{"children": [{"components": [{"type": "Gauge"}]}]}]})"),
                ::testing::IsEmpty());
    // With no Gauge anywhere there is no place to point at, so the message names the file and the
    // scene without a path.
    EXPECT_THAT(errors(R"({"objects": [{"components": [{"type": "Holder"}]}]})"),
                ElementsAre("scene.json: the scene has no Gauge; the game needs one: it shows the "
                            "level"));
    // The child does not set "active" itself; it is the parent that is switched off. An inactive
    // parent must count for everything below it, and the path leads to the Gauge that was found,
    // not to the object that is inactive.
    EXPECT_THAT(
        errors(
            R"({"objects": [{"active": false, "children": [{"components": [{"type": "Gauge"}]}]}]})"),
        ElementsAre("scene.json: /objects/0/children/0/components/0: Gauge is on an inactive "
                    "object, so it never starts; the game needs an active Gauge: it shows the "
                    "level"));
    // A scene that could not be parsed also holds no Gauge. The single matcher makes sure the
    // missing component is not reported on top of the syntax error.
    EXPECT_THAT(errors("{"), ElementsAre(HasSubstr("syntax error"))) << "nothing more to say";
}

// The JSON is well formed and its brackets balance, so depth is the one thing to object to.
TEST(ContentErrors, NestingDeeperThanTheLimitIsRefused) {
    std::string deep = R"({"root": )";
    // A round opens an object and an array, two levels. Forty rounds make 80, and with the
    // outermost object and the innermost {} the text is 82 levels deep, well past the limit of 64.
    for (int i = 0; i < 40; ++i) {
        deep += R"({"children": [)";
    }
    deep += "{}";
    // Closes in reverse order, array before object, as many times as the loop above opened them.
    // Both counts must change together, or the test would meet a syntax error instead.
    for (int i = 0; i < 40; ++i) {
        deep += "]}";
    }
    deep += "}";
    const auto errors = LoadErrors({{"templates/deep.json", deep}});
    ASSERT_EQ(errors.size(), 1u);
    // Only the start of the path is compared, so the test does not fix the exact element at which
    // the loader gives up.
    EXPECT_THAT(errors[0], HasSubstr("templates/deep.json: /root/children/0/children/0/"));
    EXPECT_THAT(errors[0], HasSubstr(": nested deeper than 64 levels"));
}

// Three faulty files together must give six errors, with none hiding another. They come in order
// of file name, although scene.json is added first. Within scene.json the order is not that of the
// text: wrong values and unknown types come first, then the dangling id of component 0, then the
// capacity check of component 1. A change to the order in which the loader does its checks will
// show here.
TEST(ContentErrors, EveryErrorOfEveryFileIsReportedAndNothingLoads) {
    bool loaded = true;
    const auto errors = LoadErrors({{"scene.json", R"({"objects": [{"components": [
              {"type": "Holder", "fields": {"count": "many", "object": "ghost"}},
              {"type": "Gauge", "fields": {"capacity": 0}},
              {"id": "lost", "type": "Missing"}]},
            {"components": [{"type": "Holder", "fields": {"any": "lost"}}]}]})"},
                                    {"levels/a.json", R"({"root": {"tag": 1}})"},
                                    {"templates/b.json", "{"}},
                                   &loaded);
    EXPECT_FALSE(loaded);
    // The Holder with a bad count is not checked again; the reference to the
    // component of unknown type is not reported twice.
    EXPECT_THAT(errors,
                ElementsAre("levels/a.json: /root/tag: expected a string, got an integer",
                            "scene.json: /objects/0/components/0/fields/count: expected an "
                            "integer, got a string",
                            "scene.json: /objects/0/components/2/type: unknown component type "
                            "\"Missing\"",
                            "scene.json: /objects/0/components/0/fields/object: no object or "
                            "component with id \"ghost\" in this file",
                            "scene.json: /objects/0/components/1: Gauge: capacity must be at "
                            "least 1",
                            "templates/b.json: line 1, column 2: syntax error while parsing "
                            "object key - unexpected end of input; expected string literal"));
}

}  // namespace
}  // namespace stackyard
