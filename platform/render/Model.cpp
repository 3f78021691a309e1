/*
 * Turns the bytes of a .glb into meshes, a parents-first list of nodes and keyed clips, then works
 * out where those clips place the nodes at a given moment. Loading runs from a framing check
 * through the glTF library to readers that check and copy meshes, nodes and clips in turn. The
 * readers throw `Broken` at the first thing they refuse, and the load turns that into one line of
 * text and an emptied model. For playback, a pose must first be filled by `Rest`, then changed by
 * any number of `Blend` calls, and last turned into matrices.
 */
#include "platform/render/Model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>  // tinygltf's writers need it, though nothing here writes
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include "platform/content/ContentFiles.h"
#include "platform/content/JsonReader.h"
#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

namespace {

// Counts the vertices of all primitives of one mesh together. At the limit the highest index is
// 65534, which a `uint16_t` holds.
constexpr size_t kMostVertices = 65535;  // 16-bit indices
// Bounds the per-node work here and in every pose made from the model; exactly 4096 nodes are
// still accepted.
constexpr size_t kMostNodes = 4096;

// A failure while reading: the message says what, the source is added later.
struct Broken {
    std::string what;
};

// Refuses every file: a model is one self-contained .glb. Every file "exists",
// so asking for one reaches NoRead, which says why it is refused.
bool NoFileExists(const std::string&, void*) {
    return true;
}
// Passes the path through unchanged, so NoRead's message quotes it as it was asked for.
std::string NoExpand(const std::string& path, void*) {
    return path;
}
// Returning false makes the library give up on the load, and the text left in `err` becomes the
// error LoadFromMemory reports.
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) {
        *err = "refers to an outside file \"" + path + "\"; a model must hold everything itself";
    }
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// True when `count` elements of `element` bytes, `stride` apart, starting
// `start` bytes in, lie within `length` bytes. Written so that no sum or
// product can wrap, whatever the file claims.
bool Fits(size_t start, size_t count, size_t stride, size_t element, size_t length) {
    // Must come first: the subtractions below are unsigned and would wrap if `start` lay beyond
    // `length`.
    if (start > length) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    // Establishes that one element fits, which keeps the subtraction in the last line from
    // wrapping.
    if (element > length - start) {
        return false;
    }
    // The first element is known to fit, so this asks how many further strides the rest has room
    // for. With start 12, stride 24, element 12 and length 72, (72 - 12 - 12) / 24 = 2, so a count
    // of 3 passes and 4 fails. `stride` must not be zero; ViewOf ensures that by refusing a stride
    // shorter than the element.
    return count - 1 <= (length - start - element) / stride;
}

// The bytes an accessor reads: its view's slice of its buffer, checked to lie
// inside the buffer, and the accessor's offset and stride within that slice.
struct AccessorBytes {
    // Points at the accessor's first element, with both offsets already added. It borrows from the
    // parsed file's buffer, so it must not outlive the `tinygltf::Model`.
    const unsigned char* view = nullptr;
    // Bytes from the start of one element to the start of the next; at least the element's size.
    size_t stride = 0;
};

// Checks every link from accessor to view to buffer before forming a pointer, so callers may read
// `a.count` elements of `element` bytes without further bounds checks. With a count of zero the
// pointer must not be read at all.
AccessorBytes ViewOf(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t element,
                     const std::string& at) {
    // The readers copy straight from the buffer view and would miss the replacement values a
    // sparse accessor keeps elsewhere.
    if (a.sparse.isSparse) {
        throw Broken{at + " is sparse, which models here may not be"};
    }
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) {
        throw Broken{at + ".bufferView names no buffer view"};
    }
    const std::string viewAt = "bufferViews[" + std::to_string(a.bufferView) + "]";
    const tinygltf::BufferView& view = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= m.buffers.size()) {
        throw Broken{viewAt + ".buffer names no buffer"};
    }
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(view.buffer)].data;
    // Compares against what is left after the offset instead of adding the two. With 100 bytes, an
    // offset of 80 and a length of 30, 30 > 20 is refused.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
        throw Broken{viewAt + " reaches past the end of its buffer (truncated?)"};
    }
    // A stride of 0 means the elements are tightly packed, so each begins where the last one
    // ended.
    const size_t stride = view.byteStride != 0 ? view.byteStride : element;
    if (stride < element) {
        throw Broken{viewAt + ".byteStride is shorter than an element of " + at};
    }
    if (!Fits(a.byteOffset, a.count, stride, element, view.byteLength)) {
        throw Broken{at + " reaches past the end of " + viewAt + " (its count, byteOffset or " +
                     "the view's byteStride is wrong, or the file is truncated)"};
    }
    return {data.data() + view.byteOffset + a.byteOffset, stride};
}

// Looks up an accessor and fills `at` with the label that later messages about it use. An
// attribute the file lacks arrives here as index -1, so a missing POSITION or NORMAL is reported
// as naming no accessor.
const tinygltf::Accessor& AccessorAt(const tinygltf::Model& m, int index, const std::string& what,
                                     std::string& at) {
    if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) {
        throw Broken{what + " names no accessor"};
    }
    at = what + " (accessors[" + std::to_string(index) + "])";
    return m.accessors[static_cast<size_t>(index)];
}

// Reads accessor `index` as `width` floats an element, bounds checked; `what`
// is the JSON path that names the accessor.
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int width,
                              const std::string& what) {
    std::string at;
    const tinygltf::Accessor& a = AccessorAt(m, index, what, at);
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (components != width) {
        throw Broken{at + " has " + std::to_string(components) + " components, expected " +
                     std::to_string(width)};
    }
    const bool isFloat = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    const bool isByte = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    const bool isShort = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    // Integers are accepted only when marked normalised, because the loop below scales them to
    // 0..1; plain integers would come out with the wrong size.
    if (!isFloat && !((isByte || isShort) && a.normalized)) {
        throw Broken{at + " must be floats (or normalised unsigned integers)"};
    }
    const size_t componentSize = isFloat ? 4 : isShort ? 2 : 1;
    const size_t element = componentSize * static_cast<size_t>(width);
    const AccessorBytes bytes = ViewOf(m, a, element, at);
    std::vector<float> out;
    // Fits() bounds the count by the buffer's size, so this cannot wrap.
    out.reserve(a.count * static_cast<size_t>(width));
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* element0 = bytes.view + i * bytes.stride;
        for (int c = 0; c < width; ++c) {
            float value = 0.0f;
            if (isFloat) {
                // Copied with memcpy because the file's offsets and stride need not leave the
                // value aligned for a float.
                std::memcpy(&value, element0 + c * 4, 4);
                // NaN must stop here: it compares false with everything, so it would pass the
                // key-order test in ReadClips and upset the search in Sample.
                if (!std::isfinite(value)) {
                    throw Broken{at + " holds a value that is not a finite number"};
                }
            } else if (isByte) {
                // Maps the full integer range onto 0..1: 255 becomes 1.0 and 51 becomes 0.2. The
                // 16-bit case divides by 65535 in the same way.
                value = static_cast<float>(element0[c]) / 255.0f;
            } else {
                uint16_t raw = 0;
                std::memcpy(&raw, element0 + c * 2, 2);
                value = static_cast<float>(raw) / 65535.0f;
            }
            out.push_back(value);
        }
    }
    return out;
}

// Widens 8, 16 or 32-bit indices to 32 bits, so ReadMesh can compare them with the vertex count
// before narrowing them. The values themselves are not checked here.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& m, int index, const std::string& what) {
    std::string at;
    const tinygltf::Accessor& a = AccessorAt(m, index, what, at);
    if (a.type != TINYGLTF_TYPE_SCALAR) {
        throw Broken{at + " must be plain scalars"};
    }
    size_t size = 0;
    switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            size = 1;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            size = 2;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            size = 4;
            break;
        default:
            throw Broken{at + " must be unsigned integers"};
    }
    const AccessorBytes bytes = ViewOf(m, a, size, at);
    std::vector<uint32_t> out;
    out.reserve(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* element = bytes.view + i * bytes.stride;
        uint32_t value = 0;
        if (size == 1) {
            value = element[0];
        } else if (size == 2) {
            uint16_t raw = 0;
            std::memcpy(&raw, element, 2);
            value = raw;
        } else {
            std::memcpy(&value, element, 4);
        }
        out.push_back(value);
    }
    return out;
}

// Gives the accessor index of a named attribute, or -1 when the primitive has none. Callers decide
// whether that is an error (positions, normals) or merely means a default (colours).
int Attribute(const tinygltf::Primitive& p, const char* name) {
    auto found = p.attributes.find(name);
    return found == p.attributes.end() ? -1 : found->second;
}

// Joins all primitives of one file mesh into a single vertex and index list. Each primitive's
// indices count from its own first vertex, so they are shifted by the number of vertices already
// gathered.
ModelMesh ReadMesh(const tinygltf::Model& m, size_t meshIndex) {
    const tinygltf::Mesh& mesh = m.meshes[meshIndex];
    const std::string meshAt = "meshes[" + std::to_string(meshIndex) + "]";
    ModelMesh out;
    for (size_t k = 0; k < mesh.primitives.size(); ++k) {
        const tinygltf::Primitive& p = mesh.primitives[k];
        const std::string at = meshAt + ".primitives[" + std::to_string(k) + "]";
        // -1 is the value of a mode that was not set, and glTF's default is triangles.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
            throw Broken{at + " (mesh \"" + mesh.name + "\") draws something other than triangles"};
        }
        const std::vector<float> positions =
            ReadFloats(m, Attribute(p, "POSITION"), 3, at + ".attributes.POSITION");
        const std::vector<float> normals =
            ReadFloats(m, Attribute(p, "NORMAL"), 3, at + ".attributes.NORMAL");
        const size_t count = positions.size() / 3;
        if (normals.size() != positions.size()) {
            throw Broken{at + " (mesh \"" + mesh.name +
                         "\") has not one normal for every position"};
        }
        std::vector<float> colours;
        if (const int colour = Attribute(p, "COLOR_0"); colour >= 0) {
            // Colours may have three or four components. Any other type, or an index out of range,
            // is treated as four wide so that ReadFloats raises the error with its usual wording.
            const int width =
                static_cast<size_t>(colour) < m.accessors.size() &&
                        m.accessors[static_cast<size_t>(colour)].type == TINYGLTF_TYPE_VEC3
                    ? 3
                    : 4;
            colours = ReadFloats(m, colour, width, at + ".attributes.COLOR_0");
            if (colours.size() != count * static_cast<size_t>(width)) {
                throw Broken{at + " (mesh \"" + mesh.name +
                             "\") has not one colour for every position"};
            }
            // Widens RGB to RGBA so the vertex loop can step by four. The added 1.0 means the
            // material colour tints these vertices fully, the same as for a mesh without colours.
            if (width == 3) {
                std::vector<float> padded;
                for (size_t i = 0; i < count; ++i) {
                    padded.insert(padded.end(),
                                  {colours[i * 3], colours[i * 3 + 1], colours[i * 3 + 2], 1.0f});
                }
                colours = std::move(padded);
            }
        }
        const size_t base = out.vertices.size();
        // Tested before anything is appended and against the running total: two primitives of
        // 40000 vertices each are refused although either would fit alone.
        if (base + count > kMostVertices) {
            throw Broken{meshAt + " (mesh \"" + mesh.name + "\") has more than 65535 vertices"};
        }
        for (size_t i = 0; i < count; ++i) {
            ModelVertex v;
            v.position = {positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
            const glm::vec3 n{normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]};
            // Normalising a zero-length normal would divide by zero and give NaN, so such a normal
            // points straight up instead.
            v.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : glm::vec3(0, 1, 0);
            if (!colours.empty()) {
                v.color = {colours[i * 4], colours[i * 4 + 1], colours[i * 4 + 2],
                           colours[i * 4 + 3]};
            }
            out.vertices.push_back(v);
        }
        std::vector<uint32_t> indices;
        if (p.indices >= 0) {
            indices = ReadIndices(m, p.indices, at + ".indices");
        } else {
            // A primitive without indices uses its vertices in order, three to a triangle. Writing
            // out 0, 1, 2... lets both kinds go through the checks below.
            for (uint32_t i = 0; i < count; ++i) {
                indices.push_back(i);
            }
        }
        if (indices.size() % 3 != 0) {
            throw Broken{at + ".indices (mesh \"" + mesh.name +
                         "\") has an index count that is not whole triangles"};
        }
        for (uint32_t index : indices) {
            // Compared with this primitive's own count, not the joined total, so an index cannot
            // reach another primitive's vertices. It also keeps `base + index` below 65535, so the
            // cast loses nothing. If 24 vertices came before, index 5 is stored as 29.
            if (index >= count) {
                throw Broken{at + ".indices (mesh \"" + mesh.name +
                             "\") has an index past its vertices"};
            }
            out.indices.push_back(static_cast<uint16_t>(base + index));
        }
    }
    return out;
}

// An empty list means the file left the property out, which calls for the default; any other
// length than three is an error.
glm::vec3 Vec3Or(const std::vector<double>& v, glm::vec3 fallback, const std::string& what) {
    if (v.empty()) {
        return fallback;
    }
    if (v.size() != 3) {
        throw Broken{what + " needs 3 numbers"};
    }
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

// Reads the parts, parents first; returns each file node's new index.
std::vector<int> ReadNodes(const tinygltf::Model& m, std::vector<ModelNode>& out) {
    if (m.nodes.empty()) {
        throw Broken{"has no nodes"};
    }
    if (m.nodes.size() > kMostNodes) {
        throw Broken{"has more than 4096 nodes"};
    }
    // Built from the child lists, since glTF nodes do not name their parent. -1 marks a root, and
    // a second claim on the same child is refused, so the result can only be trees or closed
    // loops.
    std::vector<int> parent(m.nodes.size(), -1);
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        for (int child : m.nodes[i].children) {
            if (child < 0 || static_cast<size_t>(child) >= m.nodes.size() ||
                static_cast<size_t>(child) == i) {
                throw Broken{"nodes[" + std::to_string(i) + "].children names no other node"};
            }
            if (parent[static_cast<size_t>(child)] != -1) {
                throw Broken{"nodes[" + std::to_string(child) + "] has two parents"};
            }
            parent[static_cast<size_t>(child)] = static_cast<int>(i);
        }
    }
    // Parents first: walk down from the roots; a node never reached is in a cycle.
    std::vector<int> order;
    // Maps a node's index in the file to its place in `out`. If node 2 has child 0 and node 1
    // stands alone, the order is 1, 2, 0 and this holds {2, 0, 1}.
    std::vector<int> newIndex(m.nodes.size(), -1);
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        if (parent[i] == -1) {
            order.push_back(static_cast<int>(i));
        }
    }
    // `order` grows while it is walked, so the loop uses an index, not iterators. It ends because
    // each node has at most one parent and is therefore added at most once.
    for (size_t k = 0; k < order.size(); ++k) {
        newIndex[static_cast<size_t>(order[k])] = static_cast<int>(k);
        for (int child : m.nodes[static_cast<size_t>(order[k])].children) {
            order.push_back(child);
        }
    }
    // Every node of a loop has a parent, so none is taken as a root and the walk never gets to it.
    // A shortfall in the count is thus enough to show a cycle.
    if (order.size() != m.nodes.size()) {
        throw Broken{"its nodes form a cycle"};
    }
    for (int index : order) {
        const tinygltf::Node& n = m.nodes[static_cast<size_t>(index)];
        ModelNode node;
        node.name = n.name;
        // The parent's new index is already known and smaller than this node's, which PartMatrices
        // depends on.
        node.parent = parent[static_cast<size_t>(index)] == -1
                          ? -1
                          : newIndex[static_cast<size_t>(parent[static_cast<size_t>(index)])];
        if (n.mesh >= 0) {
            if (static_cast<size_t>(n.mesh) >= m.meshes.size()) {
                throw Broken{"nodes[" + std::to_string(index) + "] (node \"" + n.name +
                             "\") names no mesh"};
            }
            // Mesh indices need no mapping, because LoadFromMemory keeps one mesh for each file
            // mesh, in file order.
            node.mesh = n.mesh;
        }
        // Clips replace translation, rotation and scale separately, and a ModelNode has no place
        // for a whole matrix.
        if (!n.matrix.empty()) {
            throw Broken{"nodes[" + std::to_string(index) + "] (node \"" + n.name +
                         "\") is placed by a matrix; use translation, "
                         "rotation and scale"};
        }
        const std::string at = "nodes[" + std::to_string(index) + "]";
        node.translation = Vec3Or(n.translation, glm::vec3(0.0f), at + ".translation");
        node.scale = Vec3Or(n.scale, glm::vec3(1.0f), at + ".scale");
        if (!n.rotation.empty()) {
            if (n.rotation.size() != 4) {
                throw Broken{"nodes[" + std::to_string(index) + "] (node \"" + n.name +
                             "\") needs 4 numbers for its rotation"};
            }
            // glTF stores a quaternion as x, y, z, w while this constructor takes w first, hence
            // element 3 at the front.
            node.rotation = glm::normalize(
                glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                          static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
        }
        out.push_back(std::move(node));
    }
    return newIndex;  // animations name nodes by their index in the file
}

// Copies each animation into a clip. `nodeMap` must be the result of ReadNodes for the same file,
// since channels name nodes by file index but poses are laid out in the new order.
void ReadClips(const tinygltf::Model& m, const std::vector<int>& nodeMap,
               std::vector<ModelClip>& out) {
    for (size_t a = 0; a < m.animations.size(); ++a) {
        const tinygltf::Animation& animation = m.animations[a];
        const std::string animationAt = "animations[" + std::to_string(a) + "]";
        ModelClip clip;
        clip.name = animation.name;
        for (const tinygltf::AnimationChannel& c : animation.channels) {
            if (c.sampler < 0 || static_cast<size_t>(c.sampler) >= animation.samplers.size()) {
                throw Broken{animationAt + " (clip \"" + clip.name +
                             "\") has a channel with no sampler"};
            }
            if (c.target_node < 0 || static_cast<size_t>(c.target_node) >= nodeMap.size()) {
                throw Broken{animationAt + " (clip \"" + clip.name +
                             "\") moves a node that does not exist"};
            }
            const tinygltf::AnimationSampler& s =
                animation.samplers[static_cast<size_t>(c.sampler)];
            ModelChannel channel;
            channel.node = nodeMap[static_cast<size_t>(c.target_node)];
            // Numbers per key: three for translation and scale, raised to four for a rotation's
            // quaternion.
            int width = 3;
            if (c.target_path == "translation") {
                channel.property = ModelChannel::Property::Translation;
            } else if (c.target_path == "rotation") {
                channel.property = ModelChannel::Property::Rotation;
                width = 4;
            } else if (c.target_path == "scale") {
                channel.property = ModelChannel::Property::Scale;
            } else {
                throw Broken{animationAt + " (clip \"" + clip.name + "\") keys \"" + c.target_path +
                             "\"; only translation, rotation and scale move parts here"};
            }
            if (s.interpolation == "STEP") {
                channel.step = true;
            } else if (!s.interpolation.empty() && s.interpolation != "LINEAR") {
                throw Broken{animationAt + " (clip \"" + clip.name + "\") uses " + s.interpolation +
                             " keys; only LINEAR and STEP are read"};
            }
            const std::string samplerAt =
                animationAt + ".samplers[" + std::to_string(c.sampler) + "]";
            channel.times = ReadFloats(m, s.input, 1, samplerAt + ".input");
            const std::vector<float> values = ReadFloats(m, s.output, width, samplerAt + ".output");
            // Refusing channels without keys matters beyond this function: Sample reads the first
            // and last key without asking whether there are any.
            if (channel.times.empty() ||
                values.size() != channel.times.size() * static_cast<size_t>(width)) {
                throw Broken{animationAt + " (clip \"" + clip.name +
                             "\") has not one value for every key time"};
            }
            for (size_t k = 0; k < channel.times.size(); ++k) {
                // Equal neighbouring times are allowed and make a sudden jump; a step backwards is
                // refused because Sample searches the times by bisection.
                if (channel.times[k] < 0.0f || (k > 0 && channel.times[k] < channel.times[k - 1])) {
                    throw Broken{animationAt + " (clip \"" + clip.name +
                                 "\") has key times out of order"};
                }
                glm::vec4 v(0.0f);
                for (int c4 = 0; c4 < width; ++c4) {
                    v[c4] = values[k * static_cast<size_t>(width) + static_cast<size_t>(c4)];
                }
                channel.values.push_back(v);
            }
            // The clip lasts as long as its longest channel; shorter ones hold their last key
            // until it loops.
            clip.length = std::max(clip.length, channel.times.back());
            clip.channels.push_back(std::move(channel));
        }
        out.push_back(std::move(clip));
    }
}

// Gives a channel's value at `t`, holding the first key before the range and the last key after
// it. Needs at least one key, ascending times and one value for each time, all of which ReadClips
// ensures.
glm::vec4 Sample(const ModelChannel& c, float t) {
    if (t <= c.times.front()) {
        return c.values.front();
    }
    if (t >= c.times.back()) {
        return c.values.back();
    }
    // Finds the first key later than `t`, so the key before it is the one in force. For times 0,
    // 0.5, 1.5 and t = 1.0, k is 2 and f below is (1.0 - 0.5) / 1.0 = 0.5. At a repeated time the
    // last of the equal keys is used.
    const auto upper = std::upper_bound(c.times.begin(), c.times.end(), t);
    const size_t k = static_cast<size_t>(upper - c.times.begin());
    const float t0 = c.times[k - 1];
    const float t1 = c.times[k];
    if (c.step || t1 <= t0) {
        return c.values[k - 1];
    }
    const float f = (t - t0) / (t1 - t0);
    // Rotations turn along the arc between the two keys; mixing the four numbers singly would not
    // keep the quaternion at unit length.
    if (c.property == ModelChannel::Property::Rotation) {
        const glm::vec4& a = c.values[k - 1];
        const glm::vec4& b = c.values[k];
        const glm::quat q =
            glm::slerp(glm::quat(a.w, a.x, a.y, a.z), glm::quat(b.w, b.x, b.y, b.z), f);
        return {q.x, q.y, q.z, q.w};
    }
    return glm::mix(c.values[k - 1], c.values[k], f);
}

// Why the .glb's framing is unsafe to hand to the glTF library, or empty: its
// JSON chunk nests deeper than content files may (the library parses nesting
// by recursion, so a deep file would overflow the stack), or its binary chunk
// claims more bytes than follow its header. Anything else odd about the
// framing is left for the library to name.
std::string UnsafeFraming(std::span<const uint8_t> bytes) {
    // LoadFromMemory passes the size on as an `unsigned int`, so a larger one would be cut short.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        return "is larger than 4 GiB";
    }
    // The first 20 bytes are the file header and the JSON chunk's length and type, and all the
    // reads below rely on them being there.
    if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        return {};
    }
    const auto get32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return static_cast<size_t>(v);
    };
    // The chunk's claimed length is cut to the bytes present, so the nesting scan stays within the
    // data.
    const size_t jsonEnd = 20 + std::min(get32(12), bytes.size() - 20);
    const std::string_view json(reinterpret_cast<const char*>(bytes.data()) + 20, jsonEnd - 20);
    if (const size_t at = FindNestingPast(json, kMaxJsonDepth); at != std::string_view::npos) {
        return "its JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels (at byte " +
               std::to_string(20 + at) + ")";
    }
    const size_t length = std::min(get32(8), bytes.size());
    // The first test proves that the second chunk's 8-byte header is present, so its length can be
    // read and the subtraction cannot wrap. With a length of 200 and jsonEnd at 100, 92 bytes
    // remain and a claim of 93 is refused.
    if (jsonEnd + 8 <= length && get32(jsonEnd) > length - jsonEnd - 8) {
        return "its binary chunk claims " + std::to_string(get32(jsonEnd)) +
               " bytes, more than the file holds after it";
    }
    return {};
}

}  // namespace

std::string Model::LoadFromMemory(std::span<const uint8_t> bytes, const std::string& source) {
    meshes.clear();
    nodes.clear();
    clips.clear();
    tinygltf::TinyGLTF reader;
    // Set before any parsing, so that a reference to an outside file meets the refusing callbacks
    // above.
    reader.SetFsCallbacks({&NoFileExists, &NoExpand, &NoRead, &NoWrite, nullptr});
    reader.SetImageLoader(
        [](tinygltf::Image*, const int, std::string* err, std::string*, int, int,
           const unsigned char*, int, void*) {
            if (err) {
                *err = "holds an image; models here are coloured by their vertices";
            }
            return false;
        },
        nullptr);
    // Must run before the library sees the bytes: a stack overflow from deep nesting could not be
    // caught by the try block below.
    if (std::string unsafe = UnsafeFraming(bytes); !unsafe.empty()) {
        return source + ": " + unsafe;
    }
    tinygltf::Model file;
    std::string err;
    std::string warn;
    bool ok = false;
    try {
        ok = reader.LoadBinaryFromMemory(&file, &err, &warn, bytes.data(),
                                         static_cast<unsigned int>(bytes.size()));
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        std::string line = err.empty() ? "not a readable binary glTF 2.0 file" : err;
        // The caller is promised a single line, while the library may put several messages in one
        // string, each ending in a newline.
        std::replace(line.begin(), line.end(), '\n', ' ');
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        return source + ": " + line;
    }
    try {
        if (file.asset.version != "2.0") {
            throw Broken{"is glTF " + file.asset.version + ", not 2.0"};
        }
        // The library never opens an image's file (nor do we), so a URI would
        // be taken unchecked; models here are coloured by their vertices.
        if (!file.images.empty()) {
            const tinygltf::Image& image = file.images.front();
            throw Broken{"images[0] is an image" +
                         (image.uri.empty() ? std::string() : " (\"" + image.uri + "\")") +
                         "; models here are coloured by their vertices"};
        }
        for (size_t i = 0; i < file.meshes.size(); ++i) {
            meshes.push_back(ReadMesh(file, i));
        }
        // Nodes must be read before clips, which need the map returned here.
        const std::vector<int> nodeMap = ReadNodes(file, nodes);
        ReadClips(file, nodeMap, clips);
    } catch (const Broken& broken) {
        // Meshes or nodes may already be filled when a later part fails. Leftover nodes would make
        // `loaded()` true for a model that was refused.
        meshes.clear();
        nodes.clear();
        clips.clear();
        return source + ": " + broken.what;
    } catch (const std::exception& e) {  // out of memory for what the file claims
        meshes.clear();
        nodes.clear();
        clips.clear();
        return source + ": cannot be read (" + e.what() + ")";
    }
    return {};
}

// Opens the file by `path.file` but prefers `path.path` in messages when it is set. A file that
// cannot be read leaves the model's current contents alone, as nothing is cleared before
// LoadFromMemory.
std::string Model::Load() {
    std::string problem;
    const auto bytes = ReadDataFile(path.file, problem);
    if (!bytes) {
        return (path.path.empty() ? path.file : path.path) + ": " + problem;
    }
    return LoadFromMemory(*bytes, path.path.empty() ? path.file : path.path);
}

bool Model::EnsureLoaded(std::string* error) {
    // `loadTried_` is set before loading, so a failed file is not read again on each call. Later
    // calls then return false and leave `error` untouched.
    if (!loaded() && !loadTried_ && !path.file.empty()) {
        loadTried_ = true;
        std::string problem = Load();
        if (!problem.empty() && error) {
            *error = std::move(problem);
        }
    }
    return loaded();
}

void Model::CheckAuthored(AuthoredCheck& check) const {
    if (path.file.empty()) {
        check.Error("path must name a .glb file");
        return;
    }
    if (loaded()) {
        return;  // already read whole from this file (a renderer's check loads it)
    }
    // This method is const, so the file is read into a scratch model and dropped; only the error
    // is kept.
    Model reading;
    reading.path = path;
    if (std::string error = reading.Load(); !error.empty()) {
        check.Error(error);
    }
}

// Returns the first node with this name, or -1. Names are not checked for duplicates on loading,
// so later namesakes cannot be found this way.
int Model::FindNode(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the first clip of that name, or null. The pointer leads into `clips`, so loading the
// model again makes it invalid.
const ModelClip* Model::FindClip(std::string_view name) const {
    for (const ModelClip& clip : clips) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

// Sizes the pose for this model and puts every part at its rest placement. Call it before
// blending: Blend starts from the values already here and skips nodes the pose has no room for.
void ModelPose::Rest(const Model& model) {
    translation.resize(model.nodes.size());
    rotation.resize(model.nodes.size());
    scale.resize(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        translation[i] = model.nodes[i].translation;
        rotation[i] = model.nodes[i].rotation;
        scale[i] = model.nodes[i].scale;
    }
}

// Moves the pose from its current values towards the clip, so the order of calls counts. A part at
// x = 4 blended with a clip that puts it at 0 by weight 0.25 ends at 3. Parts and properties the
// clip does not key stay as they were.
void ModelPose::Blend(const ModelClip& clip, float seconds, float weight) {
    if (weight <= 0.0f) {
        return;
    }
    weight = std::min(weight, 1.0f);
    // Wraps the time into the clip: 2.5 seconds into a clip of length 2 samples 0.5, and exactly 2
    // samples 0 again. Negative times count as 0, and a clip of length 0 is sampled at 0 because
    // fmod by zero gives NaN.
    const float t = clip.length > 0.0f ? std::fmod(std::max(seconds, 0.0f), clip.length) : 0.0f;
    for (const ModelChannel& c : clip.channels) {
        const auto node = static_cast<size_t>(c.node);
        if (node >= translation.size()) {
            continue;
        }
        const glm::vec4 v = Sample(c, t);
        switch (c.property) {
            case ModelChannel::Property::Translation:
                translation[node] = glm::mix(translation[node], glm::vec3(v), weight);
                break;
            case ModelChannel::Property::Scale:
                scale[node] = glm::mix(scale[node], glm::vec3(v), weight);
                break;
            case ModelChannel::Property::Rotation:
                rotation[node] = glm::normalize(
                    glm::slerp(rotation[node], glm::quat(v.w, v.x, v.y, v.z), weight));
                break;
        }
    }
}

// The pose must have been sized by Rest for this same model, since its arrays are indexed by the
// model's node count.
void ModelPose::PartMatrices(const Model& model, std::vector<glm::mat4>& out) const {
    out.resize(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        // Read from right to left: a part is scaled, then turned, then moved into its parent's
        // space.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), translation[i]) *
                          glm::mat4_cast(rotation[i]) * glm::scale(glm::mat4(1.0f), scale[i]);
        const int parent = model.nodes[i].parent;
        // Works in one pass because a parent comes before its children, so its entry in `out` is
        // already complete. A part moved by (0, 2, 0) under a root moved by (1, 0, 0) ends at (1,
        // 2, 0).
        out[i] = parent >= 0 ? out[static_cast<size_t>(parent)] * local : local;
    }
}

}  // namespace stackyard
