/*
 * Checks how binary glTF models are read, posed and drawn. The first tests pass bytes to
 * Model::LoadFromMemory, either the shipped character or small files built in memory by
 * JsonOnlyGlb, Glb and Triangle, and match the returned text and the state the model is left in.
 * One test then takes the path content takes, from JSON assets and a scene through ContentLoader
 * to a list of errors. The rest share PosedCharacter, where an Animator picks the motion, a
 * ModelRenderer turns it into part matrices, and frames must be run for a change to show.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Engine.h"
#include "tests/platform/TempDir.h"

namespace stackyard {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kCharacter = STACKYARD_FIXTURES "/../../content/models/character.glb";

// A file that can't be opened gives an empty vector, not a failure, so the first two tests assert
// on the size before they use the bytes. Stream-buffer iterators read raw bytes, where formatted
// reading would skip whitespace values.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A .glb holding only a JSON chunk.
std::vector<uint8_t> JsonOnlyGlb(std::string json) {
    // Chunks in a .glb are aligned to 4 bytes, and JSON may be padded with trailing spaces: 61
    // bytes of text become 64. The padding must come before the sizes below are worked out, as the
    // chunk length includes it.
    while (json.size() % 4 != 0) {
        json += ' ';
    }
    // The 20 bytes are the 12-byte file header (magic, version, total length) and the 8-byte chunk
    // header (length, type). The JSON therefore starts at offset 20.
    std::vector<uint8_t> out(20 + json.size());
    const auto put32 = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    std::memcpy(out.data(), "glTF", 4);
    put32(4, 2);
    // The total counts the headers as well as the JSON. Glb overwrites this field once it has
    // appended a second chunk.
    put32(8, static_cast<uint32_t>(out.size()));
    put32(12, static_cast<uint32_t>(json.size()));
    std::memcpy(out.data() + 16, "JSON", 4);
    std::memcpy(out.data() + 20, json.data(), json.size());
    return out;
}

TEST(ModelTest, TheShippedCharacterHasItsPartsInOrderAndEveryClip) {
    Model model;
    const std::vector<uint8_t> bytes = ReadBytes(kCharacter);
    ASSERT_FALSE(bytes.empty()) << kCharacter;
    ASSERT_EQ(model.LoadFromMemory(bytes, "models/character.glb"), "");
    for (const char* part :
         {"Hips", "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR", "HardHat", "Hair", "Beanie"}) {
        EXPECT_GE(model.FindNode(part), 0) << part;
    }
    // Parents come before their children, so one forward pass over the nodes can build on finished
    // parent matrices. For i = 0 the check demands a negative parent, which makes the first node a
    // root.
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        EXPECT_LT(model.nodes[i].parent, static_cast<int>(i));
    }
    for (const char* clip : {"Stand", "Walk", "Run", "Carry", "Dance", "Slump"}) {
        const ModelClip* found = model.FindClip(clip);
        // Fatal, unlike the checks around it, because the next line dereferences the pointer.
        ASSERT_NE(found, nullptr) << clip;
        EXPECT_GT(found->length, 0.0f);
    }
    for (const ModelMesh& mesh : model.meshes) {
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        for (uint16_t index : mesh.indices) {
            ASSERT_LT(index, mesh.vertices.size());
        }
    }

    // The run swings a leg away from its rest, and a child part hangs from its parent.
    ModelPose pose;
    // The pose has to be filled from the model before a rotation can be read, and the rest
    // rotation is copied now because Blend changes the pose in place.
    pose.Rest(model);
    const size_t leg = static_cast<size_t>(model.FindNode("LegL"));
    const glm::quat rest = pose.rotation[leg];
    pose.Blend(*model.FindClip("Run"), model.FindClip("Run")->length / 4, 1.0f);
    // The absolute value is needed because q and -q are the same rotation. The dot product is the
    // cosine of half the angle between the two, so below 0.99 means the leg has turned by more
    // than about 16 degrees.
    EXPECT_LT(std::abs(glm::dot(rest, pose.rotation[leg])), 0.99f);
    std::vector<glm::mat4> parts;
    pose.PartMatrices(model, parts);
    // Column 3 of a glm matrix is its translation, so this compares the heights of the two parts'
    // origins.
    EXPECT_GT(parts[static_cast<size_t>(model.FindNode("Head"))][3].y,
              parts[static_cast<size_t>(model.FindNode("Torso"))][3].y);
}

TEST(ModelTest, BrokenFilesAreOneErrorNamingTheFileAndLeaveTheModelEmpty) {
    const std::vector<uint8_t> whole = ReadBytes(kCharacter);
    // The slices below take fixed offsets (12, 200, 4 from the end) from this vector, and
    // iterators past its end would be undefined behaviour. The size check must stay ahead of them
    // and be fatal.
    ASSERT_GT(whole.size(), 1000u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;  // empty: any message
    };
    std::vector<uint8_t> noMagic = whole;
    noMagic[0] = 'X';
    const std::vector<Case> cases = {
        {"empty", {}, ""},
        {"header only", {whole.begin(), whole.begin() + 12}, ""},
        {"cut in the JSON", {whole.begin(), whole.begin() + 200}, ""},
        {"cut in the buffer",
         {whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)},
         ""},
        {"four bytes short", {whole.begin(), whole.end() - 4}, ""},
        {"not a glb", noMagic, ""},
        {"an outside buffer",
         JsonOnlyGlb(
             R"({"asset":{"version":"2.0"},"buffers":[{"uri":"../secret.bin","byteLength":4}],)"
             R"("nodes":[{"name":"a"}]})"),
         "outside file"},
        {"glTF 1", JsonOnlyGlb(R"({"asset":{"version":"1.0"},"nodes":[{"name":"a"}]})"), ""},
        {"no nodes", JsonOnlyGlb(R"({"asset":{"version":"2.0"}})"), "has no nodes"},
        {"a cycle",
         JsonOnlyGlb(R"({"asset":{"version":"2.0"},"nodes":[{"children":[1]},{"children":[0]}]})"),
         "cycle"},
        {"a matrix",
         JsonOnlyGlb(R"({"asset":{"version":"2.0"},"nodes":[{"name":"m","matrix":)"
                     R"([1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]}]})"),
         "matrix"},
    };
    // Each case gets a fresh Model, so what is found in it after the failure was left there by
    // this load alone. The trace names the row, since the rows share the same assertion lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model model;
        const std::string error = model.LoadFromMemory(c.bytes, "models/broken.glb");
        EXPECT_THAT(error, StartsWith("models/broken.glb: "));
        // The prefix alone would satisfy the check above; something must follow it to say what
        // went wrong.
        EXPECT_GT(error.size(), std::string("models/broken.glb: ").size());
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_THAT(error, HasSubstr(c.says));
        EXPECT_FALSE(model.loaded());
        EXPECT_TRUE(model.meshes.empty());
    }
}

// A .glb of a JSON chunk and a binary chunk of `binBytes` zero bytes.
std::vector<uint8_t> Glb(std::string json, size_t binBytes) {
    std::vector<uint8_t> out = JsonOnlyGlb(std::move(json));
    // The lambda asks for out.data() at each call, so it stays valid after the resize below moves
    // the buffer.
    const auto put32 = [&](size_t at, size_t v) {
        const auto v32 = static_cast<uint32_t>(v);
        std::memcpy(out.data() + at, &v32, 4);
    };
    // JsonOnlyGlb has padded its chunk, so this offset is a multiple of 4 as the next chunk needs.
    // The payload is not padded here: pass a multiple of 4 for binBytes, as the callers do with
    // 192 and 4.
    const size_t at = out.size();
    out.resize(at + 8 + binBytes);
    put32(at, binBytes);
    std::memcpy(out.data() + at + 4, "BIN\0", 4);
    // The header still holds the length of the JSON-only file and must be raised to cover the new
    // chunk.
    put32(8, out.size());
    return out;
}

// One triangle (positions, normals, colours and a clip's keys in 192 bytes),
// with the accessor fields of `position`, `colour` and `keys` spliced in.
std::string Triangle(const std::string& position, const std::string& colour = "\"count\":3",
                     const std::string& keys = "\"count\":3") {
    // The views start at 0, 36, 72 and 120: three positions of 12 bytes, three normals of 12,
    // three colours of 16, then 72 more, 192 in all. Accessor 3 reads the clip's key times from
    // view 0 and accessor 4 its key values from view 2, where three of 16 bytes fit exactly. The
    // arguments are pasted in as raw JSON members, and the accessors' order matters because
    // expected messages name them by index.
    return R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":192}],"bufferViews":[)"
           R"({"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":36},)"
           R"({"buffer":0,"byteOffset":72,"byteLength":48},{"buffer":0,"byteOffset":120,"byteLength":72}],)"
           R"("accessors":[{"bufferView":0,"componentType":5126,"type":"VEC3",)" +
           position +
           R"(},{"bufferView":1,"componentType":5126,"type":"VEC3","count":3},)"
           R"({"bufferView":2,"componentType":5126,"type":"VEC4",)" +
           colour +
           R"(},{"bufferView":0,"componentType":5126,"type":"SCALAR","count":3},)"
           R"({"bufferView":2,"componentType":5126,"type":"VEC4",)" +
           keys +
           R"(}],"meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1,"COLOR_0":2}}]}],)"
           R"("nodes":[{"name":"a","mesh":0}],"animations":[{"name":"Spin","channels":)"
           R"([{"sampler":0,"target":{"node":0,"path":"rotation"}}],)"
           R"("samplers":[{"input":3,"output":4}]}]})";
}

TEST(ModelTest, AccessorsAndFramingThatReachOutsideTheFileAreRefusedByPath) {
    // A control: the same triangle with plain counts, so that a refusal of a triangle in the table
    // comes down to the one value changed there.
    ASSERT_EQ(Model().LoadFromMemory(Glb(Triangle("\"count\":3"), 192), "m.glb"), "");
    // The brackets balance, so the text is well-formed JSON and its depth is the thing being
    // refused.
    std::string deep = std::string(20000, '[') + std::string(20000, ']');
    std::vector<uint8_t> longBin = Glb(Triangle("\"count\":3"), 192);
    const uint32_t claimed = 200;  // 8 more than follow the chunk's header
    // Counting back over the 192 payload bytes and the 8-byte chunk header lands on the chunk's
    // length field. The total length in the file header is left true.
    std::memcpy(longBin.data() + longBin.size() - 192 - 8, &claimed, 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    // The numbers are picked so that 64-bit arithmetic wraps to something that fits.
    // 6148914691236517206 * 12 is 2^66 + 8, which wraps to 8, and 4611686018427387905 * 16 is 2^66
    // + 16, which wraps to 16. The offset is 2^64 - 8, so adding 36 bytes gives 28, inside the
    // 36-byte view. A bounds check that multiplies or adds first would accept all four.
    const std::vector<Case> cases = {
        // count * 12 wraps past 2^64 to a few bytes
        {"a position count that wraps", Glb(Triangle("\"count\":6148914691236517206"), 192),
         "meshes[0].primitives[0].attributes.POSITION (accessors[0]) reaches past the end of "
         "bufferViews[0]"},
        {"a colour count that wraps",
         Glb(Triangle("\"count\":3", "\"count\":4611686018427387905"), 192),
         "attributes.COLOR_0 (accessors[2]) reaches past"},
        {"a key value count that wraps",
         Glb(Triangle("\"count\":3", "\"count\":3", "\"count\":4611686018427387905"), 192),
         "animations[0].samplers[0].output (accessors[4]) reaches past"},
        {"an offset just below 2^64",
         Glb(Triangle("\"count\":3,\"byteOffset\":18446744073709551608"), 192),
         "attributes.POSITION (accessors[0]) reaches past"},
        {"a colour naming no accessor",
         Glb(R"({"asset":{"version":"2.0"},"meshes":[{"primitives":[{"attributes":)"
             R"({"POSITION":0,"NORMAL":0,"COLOR_0":9}}]}],"nodes":[{"name":"a"}]})",
             4),
         "names no accessor"},
        {"JSON nested 20,000 deep",
         JsonOnlyGlb(R"({"asset":{"version":"2.0"},"nodes":[{"name":"a","extras":)" + deep + "}]}"),
         "nests deeper than 64 levels"},
        {"an image outside the folder",
         JsonOnlyGlb(R"({"asset":{"version":"2.0"},"images":[{"uri":"../../../etc/passwd"}],)"
                     R"("nodes":[{"name":"a"}]})"),
         "images[0] is an image (\"../../../etc/passwd\")"},
        {"a binary chunk longer than the file", longBin, "binary chunk claims 200 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model model;
        const std::string error = model.LoadFromMemory(c.bytes, "models/bad.glb");
        EXPECT_THAT(error, StartsWith("models/bad.glb: "));
        EXPECT_THAT(error, HasSubstr(c.says));
        EXPECT_FALSE(model.loaded());
    }
}

TEST(ModelTest, ContentLoadingReadsModelsAndSoundsAndNamesABrokenOne) {
    test::TempDir dir;
    const std::vector<uint8_t> whole = ReadBytes(kCharacter);
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the loader opens the file. The same goes for the sound below.
    std::ofstream(dir.Path() / "bad.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), 300);
    std::ofstream(dir.Path() / "bad.wav", std::ios::binary) << "RIFF....WAVEjunk";
    ComponentRegistry components;
    AssetRegistry assets;
    RegisterRenderTypes(components, assets);
    RegisterAudioTypes(components, assets);
    ContentFiles files;
    files.Add("assets/looks.json", R"({"assets": [
        {"name": "Hero", "type": "Model", "fields": {"path": "models/character.glb"}},
        {"name": "Bad", "type": "Model", "fields": {"path": "models/bad.glb"}},
        {"name": "Hit", "type": "SoundClip", "fields": {"path": "audio/bad.wav"}}]})");
    // The renderers' checks load their models first; the broken one drawn too
    // must still be named by its own asset's check, once.
    files.Add("scene.json", R"({"objects": [{"name": "Hero", "components": [
        {"type": "ModelRenderer", "fields": {"model": "Hero", "part": "Tail", "clip": "Fly"}}]},
        {"name": "Wreck", "components": [{"type": "ModelRenderer", "fields": {"model": "Bad"}}]}]})");
    // For these binary files the second argument is a path on disk, while the JSON files above are
    // given as their text.
    files.Add("models/character.glb", kCharacter);
    files.Add("models/bad.glb", (dir.Path() / "bad.glb").string());
    files.Add("audio/bad.wav", (dir.Path() / "bad.wav").string());
    const ContentLoadResult result = ContentLoader(components, assets).Load(files);
    std::vector<std::string> lines;
    for (const ContentError& error : result.errors) {
        lines.push_back(error.ToString());
    }
    // Hero's renderer accounts for two of the four lines, its part and its clip, and Wreck's adds
    // none of its own. Fatal because the lines are indexed next; asset errors come before those of
    // the scene.
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
    EXPECT_THAT(lines[0],
                StartsWith("assets/looks.json: /assets/1: Model \"Bad\": models/bad.glb: "));
    EXPECT_THAT(lines[1],
                StartsWith("assets/looks.json: /assets/2: SoundClip \"Hit\": audio/bad.wav: "));
    EXPECT_THAT(lines[2], HasSubstr("ModelRenderer: part: the model has no part \"Tail\""));
    EXPECT_THAT(lines[3], HasSubstr("ModelRenderer: the model has no clip \"Fly\""));
}

// A character whose animator blends stand, walk and run by "yDir".
struct PosedCharacter {
    // Components are attached while the object is inactive, so by the time it is activated at the
    // end the controller, model and hidden parts are already in place.
    PosedCharacter() {
        graph->parameters = {{"Run", "trigger"}, {"yDir", "float"}};
        graph->states = {{.name = "Idle", .motion = "Stand"},
                         {.name = "Locomotion",
                          .blendParameter = "yDir",
                          .blend = {{"Stand", 0.0f}, {"Walk", 1.0f}, {"Run", 2.0f}}}};
        graph->transitions = {{.from = "Any", .to = "Locomotion", .trigger = "Run"}};
        model->path.path = "models/character.glb";
        model->path.file = kCharacter;
        // EXPECT and not ASSERT, because googletest's fatal assertions return from the function
        // and can't be used in a constructor.
        EXPECT_EQ(model->Load(), "");
        engine.AddSystem<AnimatorSystem>();
        object.SetActiveFlag(false);
        animator = &object.AttachComponent<Animator>();
        animator->controller = graph;
        look = &object.AttachComponent<ModelRenderer>();
        look->model = model;
        look->hiddenParts = {"Hair", "Beanie"};
        object.SetActiveFlag(true);
    }
    // The part must exist in the model: a negative index from FindNode would become a huge one in
    // the cast.
    glm::vec3 PartPosition(const char* part) const {
        return glm::vec3(look->partMatrices()[static_cast<size_t>(model->FindNode(part))][3]);
    }
    // Members are initialised in declaration order, so the engine has to stand before the object
    // reference that is made from its scene.
    Engine engine;
    std::shared_ptr<AnimationGraph> graph = std::make_shared<AnimationGraph>();
    std::shared_ptr<Model> model = std::make_shared<Model>();
    SceneObject& object = engine.scene.CreateObject("Builder");
    Animator* animator = nullptr;
    ModelRenderer* look = nullptr;
};

TEST(ModelRendererTest, TheAnimatorsMotionsPoseThePartsAndHiddenPartsAreNotDrawn) {
    PosedCharacter c;
    c.engine.RunFrames(10);
    // Every drawn part with a mesh is listed; the two other hats are not.
    const RenderList list = RenderList::Collect(c.engine.scene);
    size_t withMesh = 0;
    for (const ModelNode& node : c.model->nodes) {
        withMesh += node.mesh >= 0 ? 1 : 0;
    }
    // The 2 stands for Hair and Beanie, the hidden parts set in PosedCharacter. The sum holds as
    // long as each of them has a mesh in the shipped model.
    EXPECT_EQ(list.meshes.size(), withMesh - 2);

    c.animator->RaiseTrigger("Run");
    c.animator->SetFloat("yDir", 2.0f);
    // The largest swing over 40 frames is kept, because a running leg passes close to its rest and
    // a single frame could catch it there.
    float mostSwing = 0.0f;
    const glm::quat rest = c.model->nodes[static_cast<size_t>(c.model->FindNode("LegL"))].rotation;
    for (int frame = 0; frame < 40; ++frame) {
        c.engine.RunFrame();
        const glm::mat4 leg =
            c.look->partMatrices()[static_cast<size_t>(c.model->FindNode("LegL"))];
        const glm::quat now = glm::quat_cast(glm::mat3(leg));
        // This is 0 when the leg is at rest and grows as it turns; 0.05 is a half-angle cosine of
        // 0.95, or about 36 degrees.
        mostSwing = std::max(mostSwing, 1.0f - std::abs(glm::dot(now, rest)));
    }
    EXPECT_GT(mostSwing, 0.05f);  // the legs swing while running

    // A whole-body act takes over from the animator; the overlay lifts the arms.
    c.look->clip = "Dance";
    c.look->overlayClip = "Carry";
    c.look->overlayWeight = 1.0f;
    c.engine.RunFrame();
    const glm::mat4 arm = c.look->partMatrices()[static_cast<size_t>(c.model->FindNode("ArmL"))];
    // A point 0.5 below the arm's origin in the arm's own space stands for the hand. An unrotated
    // arm would leave it 0.5 lower than the shoulder, so ending up 0.3 higher needs the arm turned
    // well past level.
    const glm::vec3 hand = glm::vec3(arm * glm::vec4(0.0f, -0.5f, 0.0f, 1.0f));
    EXPECT_GT(hand.y, c.PartPosition("ArmL").y + 0.3f);  // held up over the shoulder
}

// A renderer of a model without clips leaves the frame pass; given the
// character it keeps time again, found out at its next draw or activation.
TEST(ModelRendererTest, ARendererGivenAnAnimatedModelAfterAStillOneKeepsTimeAgain) {
    PosedCharacter c;
    // A copy of the whole model, so clearing its clips leaves the character's own in place. The
    // nodes stay the same, and a part index is good for both.
    auto still = std::make_shared<Model>(*c.model);
    still->clips.clear();
    c.look->model = still;
    c.animator->RaiseTrigger("Run");
    c.animator->SetFloat("yDir", 2.0f);
    c.engine.RunFrames(3);
    EXPECT_FALSE(c.look->wantsFrameCalls());

    const size_t leg = static_cast<size_t>(c.model->FindNode("LegL"));
    c.look->model = c.model;
    std::vector<glm::mat4> drawn;
    for (int frame = 0; frame < 4; ++frame) {
        // Asking for the matrices counts as a draw, which is how the renderer finds out about the
        // swapped model here.
        drawn.push_back(c.look->partMatrices()[leg]);
        c.engine.RunFrame();
    }
    drawn.push_back(c.look->partMatrices()[leg]);
    // Starts at 2 because the first draw only discovers the new model, so samples 0 and 1 may be
    // equal. The pairs compared are 1-2, 2-3 and 3-4.
    for (size_t i = 2; i < drawn.size(); ++i) {
        EXPECT_NE(drawn[i], drawn[i - 1]) << "frame " << i << ": the legs stand still";
    }

    c.look->model = still;
    c.engine.RunFrame();
    ASSERT_FALSE(c.look->wantsFrameCalls());
    // No matrices are asked for between the swap and the toggling, so here activation has to find
    // the change instead of a draw.
    c.look->model = c.model;
    c.object.SetActiveFlag(false);
    c.object.SetActiveFlag(true);
    c.engine.RunFrames(2);
    EXPECT_TRUE(c.look->wantsFrameCalls());
}

// The renderer finds its animator again after the hierarchy changes: one
// attached above it, one destroyed, the renderer moved under another.
TEST(ModelRendererTest, TheAnimatorDrivingARendererFollowsTheHierarchy) {
    PosedCharacter c;
    c.animator->RaiseTrigger("Run");
    c.animator->SetFloat("yDir", 2.0f);
    SceneObject& looks = c.engine.scene.CreateObject("Looks");
    auto& look = looks.AttachComponent<ModelRenderer>();
    look.model = c.model;
    const size_t leg = static_cast<size_t>(c.model->FindNode("LegL"));
    // Tells whether the leg moves over three frames. The frame run first gets past a pose already
    // worked out before the hierarchy changed. Each call moves the engine on by four frames.
    const auto swinging = [&] {
        c.engine.RunFrame();  // a frame's pose is worked out once
        const glm::mat4 before = look.partMatrices()[leg];
        c.engine.RunFrames(3);
        return look.partMatrices()[leg] != before;
    };
    EXPECT_FALSE(swinging()) << "no animator: the parts rest";
    looks.SetParent(&c.object);
    EXPECT_TRUE(swinging()) << "under the running builder";
    looks.SetParent(nullptr);
    EXPECT_FALSE(swinging()) << "moved out from under it";

    // The graph is shared with the builder, but the trigger and yDir belong to each animator and
    // have to be set again on this one.
    auto& own = looks.AttachComponent<Animator>();
    own.controller = c.graph;
    own.RaiseTrigger("Run");
    own.SetFloat("yDir", 2.0f);
    EXPECT_TRUE(swinging()) << "an animator of its own";
    // The reference must not be used after this. The extra frame lets the destruction take effect
    // before the first sample is taken.
    c.engine.scene.Destroy(own);
    c.engine.RunFrame();
    EXPECT_FALSE(swinging()) << "its animator destroyed";
}

}  // namespace
}  // namespace stackyard
