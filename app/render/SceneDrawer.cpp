#include "app/render/SceneDrawer.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Model.h"
#include "platform/render/RenderList.h"
#include "platform/scene/SceneObject.h"

namespace stackyard::app {

namespace {

// The lit shaders, built twice: with SHADOWS defined they look the sun up in
// the shadow map. A software rasteriser pays for a texture lookup even in a
// branch not taken, so a frame without the shadow map uses the plain pair.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aFill;
layout(location = 11) in vec4 aVertexColor;  // alpha: how much the material tints it
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uBottom;
out vec4 vColor;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;       // world to the shadow map's texture coordinates and depth
uniform float uShadowNormalOffset;
out vec3 vSun;                    // what the sun adds where it reaches; vColor has the sky's part
out highp vec3 vShadowAt;
#endif
void main() {
    vec3 p = aPosition;
    p.y = uBottom + (p.y - uBottom) * aFill;
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(p, 1.0);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 base = aVertexColor.rgb * mix(vec3(1.0), aColor.rgb, aVertexColor.a);
#ifdef SHADOWS
    vColor = vec4(base * ambient, aColor.a);
    vSun = base * uLightColor * diffuse;
    // Looked up a little off the surface, so a face lit at a slant does not
    // find itself in the map.
    vShadowAt = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#else
    vColor = vec4(base * (ambient + uLightColor * diffuse), aColor.a);
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
#ifdef SHADOWS
precision highp sampler2DShadow;
uniform highp sampler2DShadow uShadowMap;
in vec3 vSun;
in highp vec3 vShadowAt;
float SunReaches() {
    if (any(lessThanEqual(vShadowAt.xy, vec2(0.0))) || any(greaterThanEqual(vShadowAt, vec3(1.0)))) {
        return 1.0;
    }
    // One filtered lookup blends the four nearest texels' comparisons: a soft
    // edge a texel wide (four lookups cost a third of the frame on llvmpipe).
    return texture(uShadowMap, vShadowAt);
}
#endif
void main() {
#ifdef SHADOWS
    fragColor = vec4(vColor.rgb + vSun * SunReaches(), vColor.a);
#else
    fragColor = vColor;
#endif
}
)";

const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kColorFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// A shadow is a square on the ground, faded to a soft disc in the fragment shader.
const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterRadius;
layout(location = 2) in float aStrength;
uniform mat4 uViewProjection;
out vec2 vAt;
out float vStrength;
void main() {
    vAt = aCorner;
    vStrength = aStrength;
    vec3 world = aCenterRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aCenterRadius.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vAt;
in float vStrength;
out vec4 fragColor;
void main() {
    float d = length(vAt);
    float a = vStrength * (1.0 - smoothstep(0.35, 1.0, d));
    fragColor = vec4(0.05, 0.04, 0.08, a);
}
)";

// The texture unit the shadow map is bound to; the UI's pictures use unit 0.
constexpr int kShadowUnit = 1;

constexpr PrimitiveMesh kKinds[] = {PrimitiveMesh::Cube,     PrimitiveMesh::Sphere,
                                    PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule,
                                    PrimitiveMesh::Plane,    PrimitiveMesh::Quad};

int MeshSlot(PrimitiveMesh kind) {
    for (int k = 0; k < 6; ++k) {
        if (kKinds[k] == kind) {
            return k;
        }
    }
    return 0;
}

}  // namespace

namespace {

// Points the instance attributes of the bound vertex array at the instance buffer.
void BindInstanceAttributes(GLuint instanceBuffer, size_t stride, size_t model, size_t normal,
                            size_t color, size_t fill) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto attribute = [stride](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint column = 0; column < 4; ++column) {
        attribute(2 + column, 4, model + column * 4 * sizeof(float));
    }
    for (GLuint column = 0; column < 3; ++column) {
        attribute(6 + column, 3, normal + column * 3 * sizeof(float));
    }
    attribute(9, 4, color);
    attribute(10, 1, fill);
}

}  // namespace

SceneDrawer::~SceneDrawer() {
    for (auto& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineBuffer_);
    glDeleteVertexArrays(1, &shadowVao_);
    glDeleteBuffers(1, &shadowCorners_);
    glDeleteBuffers(1, &shadowInstances_);
}

bool SceneDrawer::Init(std::string& error) {
    if (!plainLit_.Build(false, error) || !shadowLit_.Build(true, error) ||
        !flat_.Build(kFlatVertex, kColorFragment, error) ||
        !shadow_.Build(kShadowVertex, kShadowFragment, error) || !shadowMap_.Init(error)) {
        return false;
    }
    shadowLit_.program.Use();
    glUniform1i(shadowLit_.program.Uniform("uShadowMap"), kShadowUnit);
    flatViewProjection_ = flat_.Uniform("uViewProjection");
    shadowViewProjection_ = shadow_.Uniform("uViewProjection");

    glGenBuffers(1, &instanceBuffer_);
    meshes_.resize(kMeshKinds);
    opaque_.resize(kMeshKinds);
    translucent_.resize(kMeshKinds);
    for (int k = 0; k < kMeshKinds; ++k) {
        const MeshData data = BuildPrimitiveMesh(kKinds[k]);
        MeshBuffers& mesh = meshes_[static_cast<size_t>(k)];
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
        mesh.bottom = data.bottom;
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                              reinterpret_cast<const void*>(sizeof(glm::vec3)));
        glGenBuffers(1, &mesh.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        BindInstanceAttributes(instanceBuffer_, sizeof(Instance), offsetof(Instance, model),
                               offsetof(Instance, normal), offsetof(Instance, color),
                               offsetof(Instance, fill));
    }

    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glGenBuffers(1, &lineBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));

    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &shadowCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &shadowInstances_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

void SceneDrawer::Draw(const RenderList& list, glm::ivec2 viewport, glm::mat4& viewProjection) {
    stats_ = {};
    const Camera* camera = list.camera;
    const Color background = camera ? camera->backgroundColor : Camera{}.backgroundColor;
    const auto clear = [&] {
        glViewport(0, 0, viewport.x, viewport.y);
        glDepthMask(GL_TRUE);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    if (!camera || viewport.x <= 0 || viewport.y <= 0) {
        clear();
        viewProjection = glm::mat4(1.0f);
        return;
    }
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 viewForward = camera->transform().forward();

    glm::vec3 toLight = glm::normalize(glm::vec3(0.3f, 1.0f, -0.5f));
    glm::vec3 lightColor{0.75f};
    bool sunShadows = false;
    for (const RenderList::LightSource& light : list.lights) {
        if (light.kind == LightKind::Directional) {
            toLight = -glm::normalize(light.direction);
            lightColor =
                glm::vec3(light.color.r, light.color.g, light.color.b) * light.intensity * 0.75f;
            sunShadows = light.shadowMap;
            break;
        }
    }

    for (auto& queue : opaque_) {
        queue.clear();
    }
    for (auto& queue : translucent_) {
        queue.clear();
    }
    lineVertices_.clear();
    for (const RenderList::Line& line : list.lines) {
        const Color& color = line.color;
        const float half = line.width * 0.5f;
        for (size_t k = 0; k + 1 < line.points.size(); ++k) {
            const glm::vec3 a = line.points[k];
            const glm::vec3 b = line.points[k + 1];
            glm::vec3 side = glm::cross(b - a, a - eye);
            const float length = glm::length(side);
            if (length <= 1e-6f) {
                continue;
            }
            side *= half / length;
            const glm::vec3 corners[6] = {a - side, a + side, b + side,
                                          a - side, b + side, b - side};
            for (const glm::vec3& corner : corners) {
                lineVertices_.insert(lineVertices_.end(), {corner.x, corner.y, corner.z, color.r,
                                                           color.g, color.b, color.a});
            }
            ++stats_.lineSegments;
        }
    }
    for (const RenderList::Mesh& mesh : list.meshes) {
        const Color& color = mesh.color;
        float fill = 1.0f;
        if (!mesh.morphWeights.empty()) {
            fill = std::clamp(mesh.morphWeights[0] / 100.0f, 0.0f, 1.0f);
        }
        if (fill <= 0.0f || color.a <= 0.0f) {
            continue;
        }
        const float rgba[4] = {color.r, color.g, color.b, color.a};
        int slot = MeshSlot(mesh.mesh);
        if (mesh.model) {
            slot = ModelSlot(mesh.model, mesh.modelMesh);
            if (slot < 0) {
                continue;
            }
        }
        Queue(mesh.world, slot, rgba, fill, mesh.castsShadow, eye, viewForward);
    }
    for (const RenderList::Speck& speck : list.specks) {
        const float rgba[4] = {speck.color.r, speck.color.g, speck.color.b, speck.color.a};
        Queue(speck.world, MeshSlot(speck.mesh), rgba, 1.0f, false, eye, viewForward);
        ++stats_.particles;
    }

    // Shadows only from a sun above the ground that casts them; everything
    // opaque that casts one goes into the map.
    const bool shadows = sunShadows && toLight.y > 0.05f;
    glm::mat4 shadowMatrix(1.0f);
    float texelMetres = 0.0f;
    if (shadows) {
        const glm::mat4 sunView = ShadowMap::FitSunView(viewProjection, -toLight);
        texelMetres = 2.0f / (glm::length(glm::vec3(sunView[0][0], sunView[1][0], sunView[2][0])) *
                              static_cast<float>(ShadowMap::kSize));
        shadowMap_.Begin(sunView);
        for (size_t k = 0; k < opaque_.size(); ++k) {
            DrawInstances(static_cast<int>(k), opaque_[k], shadowMap_.bottomUniform(), true);
        }
        shadowMap_.End();
        // Clip space -1..1 to texture coordinates and depth 0..1.
        const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                                    glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
        shadowMatrix = toTexture * sunView;
    }
    clear();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are wound outward by the right-hand rule; seen through the
    // left-handed view that is clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    const LitProgram& lit = shadows ? shadowLit_ : plainLit_;
    lit.program.Use();
    // Primitive meshes have no vertex colours: white, fully tinted by the material.
    glVertexAttrib4f(11, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(lit.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(lit.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3f(lit.sky, 0.55f, 0.56f, 0.6f);
    glUniform3f(lit.ground, 0.36f, 0.34f, 0.33f);
    if (shadows) {
        glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        glUniform1f(lit.shadowNormalOffset, 1.5f * texelMetres);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
        glActiveTexture(GL_TEXTURE0);
    }
    for (size_t k = 0; k < opaque_.size(); ++k) {
        auto& queue = opaque_[static_cast<size_t>(k)];
        std::sort(queue.begin(), queue.end(),
                  [](const Queued& a, const Queued& b) { return a.depth < b.depth; });
        DrawInstances(static_cast<int>(k), queue, lit.bottom, false);
    }

    if (!list.shadows.empty()) {
        DrawShadows(list, viewProjection);
        lit.program.Use();
    }

    if (!lineVertices_.empty()) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawLines(lineVertices_, viewProjection);
        glEnable(GL_CULL_FACE);
        lit.program.Use();
    }

    bool anyTranslucent = false;
    for (const auto& queue : translucent_) {
        anyTranslucent = anyTranslucent || !queue.empty();
    }
    if (anyTranslucent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (size_t k = 0; k < translucent_.size(); ++k) {
            auto& queue = translucent_[static_cast<size_t>(k)];
            std::sort(queue.begin(), queue.end(),
                      [](const Queued& a, const Queued& b) { return a.depth > b.depth; });
            DrawInstances(static_cast<int>(k), queue, lit.bottom, false);
        }
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
}

bool SceneDrawer::LitProgram::Build(bool withShadows, std::string& error) {
    const std::string head =
        std::string("#version 300 es\n") + (withShadows ? "#define SHADOWS 1\n" : "");
    if (!program.Build((head + kLitVertex).c_str(), (head + kLitFragment).c_str(), error)) {
        return false;
    }
    viewProjection = program.Uniform("uViewProjection");
    toLight = program.Uniform("uToLight");
    lightColor = program.Uniform("uLightColor");
    sky = program.Uniform("uSky");
    ground = program.Uniform("uGround");
    bottom = program.Uniform("uBottom");
    shadowMatrix = program.Uniform("uShadowMatrix");
    shadowNormalOffset = program.Uniform("uShadowNormalOffset");
    return true;
}

int SceneDrawer::ModelSlot(const std::shared_ptr<const Model>& model, int mesh) {
    auto found = models_.find(model.get());
    if (found == models_.end()) {
        UploadedModel uploaded{model, static_cast<int>(meshes_.size())};
        for (const ModelMesh& data : model->meshes) {
            MeshBuffers buffers;
            buffers.indexCount = static_cast<GLsizei>(data.indices.size());
            glGenVertexArrays(1, &buffers.vao);
            glBindVertexArray(buffers.vao);
            glGenBuffers(1, &buffers.vertices);
            glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.vertices.size() * sizeof(ModelVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex),
                                  reinterpret_cast<const void*>(offsetof(ModelVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex),
                                  reinterpret_cast<const void*>(offsetof(ModelVertex, normal)));
            glEnableVertexAttribArray(11);
            glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, sizeof(ModelVertex),
                                  reinterpret_cast<const void*>(offsetof(ModelVertex, color)));
            glGenBuffers(1, &buffers.indices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            BindInstanceAttributes(instanceBuffer_, sizeof(Instance), offsetof(Instance, model),
                                   offsetof(Instance, normal), offsetof(Instance, color),
                                   offsetof(Instance, fill));
            meshes_.push_back(buffers);
        }
        glBindVertexArray(0);
        found = models_.emplace(model.get(), std::move(uploaded)).first;
        opaque_.resize(meshes_.size());
        translucent_.resize(meshes_.size());
    }
    if (mesh < 0 || static_cast<size_t>(mesh) >= model->meshes.size()) {
        return -1;
    }
    return found->second.firstSlot + mesh;
}

void SceneDrawer::Queue(const glm::mat4& model, int slot, const float color[4], float fill,
                        bool castsShadow, const glm::vec3& eye, const glm::vec3& viewForward) {
    Queued queued;
    queued.castsShadow = castsShadow;
    queued.depth = glm::dot(glm::vec3(model[3]) - eye, viewForward);
    std::memcpy(queued.instance.model, glm::value_ptr(model), sizeof queued.instance.model);
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(queued.instance.normal, glm::value_ptr(normal), sizeof queued.instance.normal);
    std::memcpy(queued.instance.color, color, sizeof queued.instance.color);
    queued.instance.fill = fill;
    (color[3] < 1.0f ? translucent_ : opaque_)[static_cast<size_t>(slot)].push_back(queued);
}

void SceneDrawer::DrawShadows(const RenderList& list, const glm::mat4& viewProjection) {
    shadowUpload_.clear();
    for (const RenderList::Shadow& shadow : list.shadows) {
        // A hair above the ground it lies on, so it never fights it for depth.
        shadowUpload_.insert(shadowUpload_.end(),
                             {shadow.center.x, shadow.center.y + 0.015f, shadow.center.z,
                              shadow.radius, shadow.strength});
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    shadow_.Use();
    glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowUpload_.size() * sizeof(float)),
                 shadowUpload_.data(), GL_STREAM_DRAW);
    const auto count = static_cast<GLsizei>(list.shadows.size());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    ++stats_.drawCalls;
    stats_.shadows += count;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void SceneDrawer::DrawInstances(int mesh, const std::vector<Queued>& queue, GLint bottomUniform,
                                bool castersOnly) {
    upload_.clear();
    for (const Queued& queued : queue) {
        if (!castersOnly || queued.castsShadow) {
            upload_.push_back(queued.instance);
        }
    }
    if (upload_.empty()) {
        return;
    }
    const MeshBuffers& buffers = meshes_[static_cast<size_t>(mesh)];
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)),
                 upload_.data(), GL_STREAM_DRAW);
    glUniform1f(bottomUniform, buffers.bottom);
    glBindVertexArray(buffers.vao);
    glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(upload_.size()));
    ++stats_.drawCalls;
    (castersOnly ? stats_.shadowCasters : stats_.instances) += static_cast<int>(upload_.size());
}

void SceneDrawer::DrawLines(const std::vector<float>& vertices, const glm::mat4& viewProjection) {
    flat_.Use();
    glUniformMatrix4fv(flatViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 7));
    ++stats_.drawCalls;
}

}  // namespace stackyard::app
