/*
 * Turns a frame's render list into OpenGL draws. Init builds the programs, vertex arrays and
 * buffers; Draw then puts meshes and motes into queues by mesh slot and lines into one vertex
 * list, renders the opaque queues into the shadow map when the sun casts, and draws the scene from
 * the same queues. The queues, scratch vectors and statistics are members reused from frame to
 * frame, so QueueAll has to run before the passes that read them. The passes also hand GL state
 * on: DrawOpaque sets up depth testing, culling and the lit uniforms, and the later passes rely on
 * them.
 */
#include "app/render/SceneDrawer.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/render/Shaders.h"
#include "app/render/VertexAttributes.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderList.h"
#include "platform/scene/SceneObject.h"

namespace stackyard::app {

namespace {

// The texture unit the shadow map is bound to; the UI's pictures use unit 0.
constexpr int kShadowUnit = 1;

// Floats of a line ribbon's vertex: position, colour.
constexpr size_t kLineVertexFloats = 7;
// Floats of a blob shadow: centre, radius, strength.
constexpr size_t kBlobFloats = 5;

}  // namespace

// The chain stops at the first step that fails, so `error` holds that step's message. It needs a
// current GL context and has to succeed before Draw is called.
bool SceneDrawer::Init(std::string& error) {
    if (!plainLit_.Build(false, error) || !shadowLit_.Build(true, error) ||
        !line_.Build(ShaderSource(shaders::kLineVertex).c_str(),
                     ShaderSource(shaders::kColorFragment).c_str(), error) ||
        !blob_.Build(ShaderSource(shaders::kBlobVertex).c_str(),
                     ShaderSource(shaders::kBlobFragment).c_str(), error) ||
        !shadowMap_.Init(error)) {
        return false;
    }
    // glUniform1i writes to the program in use, so this one is bound first. The program keeps the
    // value, which is why the unit is set once here and not per frame.
    shadowLit_.program.Use();
    glUniform1i(shadowLit_.program.Uniform("uShadowMap"), kShadowUnit);
    lineViewProjection_ = line_.Uniform("uViewProjection");
    blobViewProjection_ = blob_.Uniform("uViewProjection");

    // The library goes first: its slot count sizes the queues. Models uploaded later add slots,
    // and Queue grows the vectors to match.
    meshes_.Init();
    opaque_.assign(meshes_.slotCount(), {});
    translucent_.assign(meshes_.slotCount(), {});

    lineVertexArray_ = NewVertexArray();
    glBindVertexArray(lineVertexArray_.id());
    lineBuffer_ = NewBuffer();
    // An attribute takes the array buffer bound at the moment it is set up, so the buffer is bound
    // before the EnableFloats calls. Position fills floats 0 to 2 and colour 3 to 6, seven in all.
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_.id());
    EnableFloats(Attribute::Position, 3, kLineVertexFloats, 0, 0);
    EnableFloats(Attribute::LineColor, 4, kLineVertexFloats, 3, 0);

    blobVertexArray_ = NewVertexArray();
    glBindVertexArray(blobVertexArray_.id());
    // The corners of a blob's square in triangle-strip order: two below, then two above, so four
    // vertices make both triangles.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    blobCorners_ = NewBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, blobCorners_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    EnableFloats(Attribute::Corner, 2, 2, 0, 0);
    blobInstances_ = NewBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, blobInstances_.id());
    // These two advance once per instance, where the corners advance per vertex: the four corners
    // of a blob share its centre, radius and strength.
    EnableFloats(Attribute::CenterRadius, 4, kBlobFloats, 0, 1);
    EnableFloats(Attribute::Strength, 1, kBlobFloats, 4, 1);
    glBindVertexArray(0);
    return true;
}

// Builds the same two sources with or without SHADOWS defined. A uniform the linked program
// doesn't use gets location -1, which the glUniform calls ignore, so the list of look-ups can be
// the same for both builds.
bool SceneDrawer::LitProgram::Build(bool withShadows, std::string& error) {
    const char* defines = withShadows ? "#define SHADOWS 1\n" : "";
    if (!program.Build(ShaderSource(shaders::kLitVertex, defines).c_str(),
                       ShaderSource(shaders::kLitFragment, defines).c_str(), error)) {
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

void SceneDrawer::Draw(const RenderList& list, glm::ivec2 viewport, glm::mat4& viewProjection) {
    stats_ = {};
    const Camera* camera = list.camera;
    const Color background = camera ? camera->backgroundColor : Camera{}.backgroundColor;
    // The depth mask is turned on first because glClear obeys it: with depth writes off, last
    // frame's depth would stay.
    const auto clear = [&] {
        glViewport(0, 0, viewport.x, viewport.y);
        glDepthMask(GL_TRUE);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    // Besides having nothing to draw, an empty viewport would divide by zero in the aspect ratio
    // below. The caller still gets a usable matrix, the identity, and statistics of zero.
    if (!camera || viewport.x <= 0 || viewport.y <= 0) {
        clear();
        viewProjection = glm::mat4(1.0f);
        return;
    }
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    // `toLight` has unit length, so its y is the sine of the sun's height: the 0.05 asked for
    // below is about 3 degrees above the horizon.
    const Sun sun = FindSun(list);
    QueueAll(list, camera->transform().position(), camera->transform().forward());

    // Shadows only from a sun above the ground that casts them; everything
    // opaque that casts one goes into the map.
    const bool shadows = sun.castsShadows && sun.toLight.y > 0.05f;
    // Without shadows these keep their defaults, and DrawOpaque doesn't read them.
    glm::mat4 shadowMatrix(1.0f);
    float texelMetres = 0.0f;
    if (shadows) {
        shadowMatrix = DrawShadowPass(viewProjection, sun.toLight, texelMetres);
    }

    // Cleared after the shadow pass, which leaves the viewport at the map's size; ShadowMap::End
    // puts back the framebuffer alone.
    clear();
    DrawOpaque(sun, shadows, viewProjection, shadowMatrix, texelMetres);
    // The same choice DrawOpaque makes. Blobs and lines bind their own programs, so the lit one is
    // bound again after them for the translucent meshes; its uniforms still hold what DrawOpaque
    // set.
    const LitProgram& lit = shadows ? shadowLit_ : plainLit_;
    if (!list.shadows.empty()) {
        DrawBlobShadows(list, viewProjection);
        lit.program.Use();
    }
    if (!lineVertices_.empty()) {
        DrawLines(viewProjection);
        lit.program.Use();
    }
    DrawTranslucent(lit.bottom);
    glBindVertexArray(0);
}

// The first directional light in the list is the sun and later ones are ignored. With none, a
// fixed light from above stands in, without shadows. A white light of intensity 1 comes out as
// 0.75, the same strength as that default.
SceneDrawer::Sun SceneDrawer::FindSun(const RenderList& list) {
    Sun sun{glm::normalize(glm::vec3(0.3f, 1.0f, -0.5f)), glm::vec3(0.75f), false};
    for (const RenderList::LightSource& light : list.lights) {
        if (light.kind == LightKind::Directional) {
            sun.toLight = -glm::normalize(light.direction);
            sun.color =
                glm::vec3(light.color.r, light.color.g, light.color.b) * light.intensity * 0.75f;
            sun.castsShadows = light.shadowMap;
            break;
        }
    }
    return sun;
}

void SceneDrawer::QueueAll(const RenderList& list, const glm::vec3& eye,
                           const glm::vec3& viewForward) {
    // Clearing the inner vectors keeps their memory for the next frame.
    for (auto& queue : opaque_) {
        queue.clear();
    }
    for (auto& queue : translucent_) {
        queue.clear();
    }
    QueueLines(list, eye);
    for (const RenderList::Mesh& mesh : list.meshes) {
        const Color& color = mesh.color;
        // The first morph weight runs from 0 to 100: 35 fills the mesh to 0.35, 150 is held at 1,
        // and a mesh without weights is drawn whole.
        float fill = 1.0f;
        if (!mesh.morphWeights.empty()) {
            fill = std::clamp(mesh.morphWeights[0] / 100.0f, 0.0f, 1.0f);
        }
        // Skipped before queueing, so an empty or fully transparent mesh casts no shadow either.
        if (fill <= 0.0f || color.a <= 0.0f) {
            continue;
        }
        const float rgba[4] = {color.r, color.g, color.b, color.a};
        int slot = MeshLibrary::PrimitiveSlot(mesh.mesh);
        if (mesh.model) {
            // A model takes precedence over the primitive kind. A negative slot must not reach
            // Queue, which uses it as an index.
            slot = meshes_.ModelSlot(mesh.model, mesh.modelMesh);
            if (slot < 0) {
                continue;
            }
        }
        Queue(mesh.world, slot, rgba, fill, mesh.castsShadow, eye, viewForward);
    }
    for (const RenderList::Mote& mote : list.motes) {
        const float rgba[4] = {mote.color.r, mote.color.g, mote.color.b, mote.color.a};
        Queue(mote.world, MeshLibrary::PrimitiveSlot(mote.mesh), rgba, 1.0f, false, eye,
              viewForward);
        ++stats_.particles;
    }
}

// Makes two triangles for each segment, with no joint between neighbours. Testing k + 1 against
// the size, not k against size - 1, keeps a line without points from wrapping round to a huge
// count.
void SceneDrawer::QueueLines(const RenderList& list, const glm::vec3& eye) {
    lineVertices_.clear();
    for (const RenderList::Line& line : list.lines) {
        const Color& color = line.color;
        const float half = line.width * 0.5f;
        for (size_t k = 0; k + 1 < line.points.size(); ++k) {
            const glm::vec3 a = line.points[k];
            const glm::vec3 b = line.points[k + 1];
            // Perpendicular to both the segment and the sight line, so the ribbon turns its flat
            // side to the eye. It shrinks to nothing when the segment has no length or points
            // straight at the eye; those are skipped, as the scaling below divides by it. A width
            // of 0.2 gives a `side` 0.1 long, laid off both ways.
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
}

// Packs one instance and files it by alpha: below 1 it is translucent, otherwise opaque. The
// shadow pass reads the opaque queues alone, so a translucent mesh casts no shadow whatever
// `castsShadow` says. `slot` must lie between 0 and the library's slot count.
void SceneDrawer::Queue(const glm::mat4& model, int slot, const float color[4], float fill,
                        bool castsShadow, const glm::vec3& eye, const glm::vec3& viewForward) {
    if (opaque_.size() < meshes_.slotCount()) {  // a model uploaded this frame
        opaque_.resize(meshes_.slotCount());
        translucent_.resize(meshes_.slotCount());
    }
    Queued queued;
    queued.castsShadow = castsShadow;
    // Distance along the view direction to the mesh's origin, not to its nearest point: with the
    // eye at the origin looking along z, a mesh at (3, 0, 10) has depth 10.
    queued.depth = glm::dot(glm::vec3(model[3]) - eye, viewForward);
    std::memcpy(queued.instance.model, glm::value_ptr(model), sizeof queued.instance.model);
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a
    // stretch of 2 along x becomes 0.5 for normals.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(queued.instance.normal, glm::value_ptr(normal), sizeof queued.instance.normal);
    std::memcpy(queued.instance.color, color, sizeof queued.instance.color);
    queued.instance.fill = fill;
    (color[3] < 1.0f ? translucent_ : opaque_)[static_cast<size_t>(slot)].push_back(queued);
}

glm::mat4 SceneDrawer::DrawShadowPass(const glm::mat4& viewProjection, const glm::vec3& toLight,
                                      float& texelMetres) {
    const glm::mat4 sunView = ShadowMap::FitSunView(viewProjection, -toLight);
    // The matrix's first row is the sun's right vector divided by the box's radius, so its length
    // is 1 / radius and this gives 2 * radius / kSize. A radius of 20 metres makes a texel of
    // about 0.039 metres.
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
    return toTexture * sunView;
}

// Sets its GL state in full, as the shadow pass or the previous frame's UI may have changed it.
void SceneDrawer::DrawOpaque(const Sun& sun, bool shadows, const glm::mat4& viewProjection,
                             const glm::mat4& shadowMatrix, float texelMetres) {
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
    glVertexAttrib4f(Location(Attribute::VertexColor), 1.0f, 1.0f, 1.0f, 1.0f);
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(lit.toLight, 1, glm::value_ptr(sun.toLight));
    glUniform3fv(lit.lightColor, 1, glm::value_ptr(sun.color));
    glUniform3f(lit.sky, 0.55f, 0.56f, 0.6f);
    glUniform3f(lit.ground, 0.36f, 0.34f, 0.33f);
    if (shadows) {
        glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        // Tied to the texel's size, so the offset stays 1.5 texels whatever area the map covers:
        // about 0.059 metres for a texel of 0.039.
        glUniform1f(lit.shadowNormalOffset, 1.5f * texelMetres);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
        // Unit 0 is made active again so that a later texture bind doesn't replace the shadow map.
        glActiveTexture(GL_TEXTURE0);
    }
    for (size_t k = 0; k < opaque_.size(); ++k) {
        auto& queue = opaque_[k];
        // The order holds within a slot; the slots themselves are drawn by index.
        std::sort(queue.begin(), queue.end(),
                  [](const Queued& a, const Queued& b) { return a.depth < b.depth; });
        DrawInstances(static_cast<int>(k), queue, lit.bottom, false);
    }
}

// Expects at least one shadow, which Draw checks. Depth testing is still on from DrawOpaque, so
// meshes in front hide the discs.
void SceneDrawer::DrawBlobShadows(const RenderList& list, const glm::mat4& viewProjection) {
    blobUpload_.clear();
    for (const RenderList::Shadow& shadow : list.shadows) {
        // A hair above the ground it lies on, so it never fights it for depth.
        blobUpload_.insert(blobUpload_.end(), {shadow.center.x, shadow.center.y + 0.015f,
                                               shadow.center.z, shadow.radius, shadow.strength});
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With depth writes off, overlapping discs blend with each other and hide nothing drawn later.
    glDepthMask(GL_FALSE);
    blob_.Use();
    glUniformMatrix4fv(blobViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(blobVertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, blobInstances_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobUpload_.size() * sizeof(float)),
                 blobUpload_.data(), GL_STREAM_DRAW);
    const auto count = static_cast<GLsizei>(list.shadows.size());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    ++stats_.drawCalls;
    stats_.shadows += count;
    // Depth writes are back on for the line pass, which doesn't set them itself.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void SceneDrawer::DrawLines(const glm::mat4& viewProjection) {
    // A ribbon's winding depends on where the eye is, so culling could drop it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    line_.Use();
    glUniformMatrix4fv(lineViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(lineVertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(float)),
                 lineVertices_.data(), GL_STREAM_DRAW);
    // A segment is 42 floats, or 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVertices_.size() / kLineVertexFloats));
    ++stats_.drawCalls;
    glEnable(GL_CULL_FACE);
}

// Draws with the lit program the caller has bound. Sorting is back to front within a slot, while
// the slots go by index. Depth is tested but not written, so one translucent mesh can't hide
// another drawn after it.
void SceneDrawer::DrawTranslucent(GLint bottomUniform) {
    const bool any = std::any_of(translucent_.begin(), translucent_.end(),
                                 [](const auto& queue) { return !queue.empty(); });
    if (!any) {
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (size_t k = 0; k < translucent_.size(); ++k) {
        auto& queue = translucent_[k];
        std::sort(queue.begin(), queue.end(),
                  [](const Queued& a, const Queued& b) { return a.depth > b.depth; });
        DrawInstances(static_cast<int>(k), queue, bottomUniform, false);
    }
    glDepthMask(GL_TRUE);
}

// Copies the wanted instances into `upload_`, which is shared by all passes and refilled on each
// call. A queue with nothing left to draw costs no draw call. Shadow-pass instances are counted
// apart from the scene's, but draw calls of both add up in one number.
void SceneDrawer::DrawInstances(int slot, const std::vector<Queued>& queue, GLint bottomUniform,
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
    meshes_.Draw(slot, upload_, bottomUniform);
    ++stats_.drawCalls;
    (castersOnly ? stats_.shadowCasters : stats_.instances) += static_cast<int>(upload_.size());
}

}  // namespace stackyard::app
