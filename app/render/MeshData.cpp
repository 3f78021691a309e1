/*
 * Builds the vertices and indices of the primitive shapes in code, with no asset behind them.
 * BuildPrimitiveMesh runs one or more generators against a single Builder, which numbers the
 * vertices, turns triangles outward and at the end measures the height range. Generators append to
 * what is already there, so shapes can be put together from parts, as the cylinder is from a side
 * and two discs. Vertices must be added before the triangles that name them, and Finish comes last
 * because it empties the builder.
 */
#include "app/render/MeshData.h"

#include <algorithm>
#include <cmath>

namespace stackyard::app {

namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
public:
    // The normal may have any length but zero, since it is normalised here. Indices have 16 bits,
    // so a mesh has room for 65536 vertices; the capsule, the largest here, has 14 rows of 21, or
    // 294.
    uint16_t Vertex(glm::vec3 position, glm::vec3 normal) {
        mesh.vertices.push_back({position, glm::normalize(normal)});
        return static_cast<uint16_t>(mesh.vertices.size() - 1);
    }
    // Winds the triangle outward whichever order it was given in, so every
    // generator below only has to get the corners right.
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        const auto& va = mesh.vertices[a];
        const auto& vb = mesh.vertices[b];
        const auto& vc = mesh.vertices[c];
        const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        const glm::vec3 outward = va.normal + vb.normal + vc.normal;
        // A negative dot means the corners run the wrong way round, and swapping two reverses
        // them. The Quad primitive arrives with its face along +z and its normals along -z, so its
        // triangles are flipped. Only the sign counts, so neither vector is normalised.
        if (glm::dot(face, outward) < 0.0f) {
            std::swap(b, c);
        }
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // Corners must follow the outline in order, either way round, because the split runs along the
    // diagonal from a to c.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    MeshData Finish() {
        mesh.bottom = mesh.top = 0.0f;
        if (!mesh.vertices.empty()) {
            // Starting from a real vertex rather than zero keeps the range right for a mesh that
            // lies wholly above or below y = 0.
            mesh.bottom = mesh.top = mesh.vertices[0].position.y;
            for (const auto& vertex : mesh.vertices) {
                mesh.bottom = std::min(mesh.bottom, vertex.position.y);
                mesh.top = std::max(mesh.top, vertex.position.y);
            }
        }
        return std::move(mesh);
    }
    MeshData mesh;
};

// Faces don't share corners, because each needs its own flat normal: 6 faces of 4 vertices make
// 24.
void Box(Builder& b, glm::vec3 half) {
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const glm::vec3 n = axes[axis] * sign;
            const glm::vec3 u = axes[(axis + 1) % 3];
            const glm::vec3 v = axes[(axis + 2) % 3];
            uint16_t corners[4];
            const float su[4] = {-1, 1, 1, -1};
            const float sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                // For the +x face, corner 0 is (1, -1, -1) * half, which is (0.5, -0.5, -0.5) for
                // the unit cube.
                corners[k] = b.Vertex((n + u * su[k] + v * sv[k]) * half, n);
            }
            b.Quad(corners[0], corners[1], corners[2], corners[3]);
        }
    }
}

// A vertical body of revolution: radius r(t) and height y(t) for t over the
// profile rows, normals from the profile's slope.
void Lathe(Builder& b, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals,
           int slices) {
    const uint16_t first = static_cast<uint16_t>(b.mesh.vertices.size());
    for (size_t row = 0; row < profile.size(); ++row) {
        // The last column repeats the first one's position to close the ring, so 20 slices take 21
        // vertices a row.
        for (int s = 0; s <= slices; ++s) {
            const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
            const float c = std::cos(angle);
            const float si = std::sin(angle);
            b.Vertex({profile[row].x * c, profile[row].y, profile[row].x * si},
                     {normals[row].x * c, normals[row].y, normals[row].x * si});
        }
    }
    const int stride = slices + 1;
    for (size_t row = 0; row + 1 < profile.size(); ++row) {
        for (int s = 0; s < slices; ++s) {
            const auto at = [&](size_t r, int k) {
                return static_cast<uint16_t>(first + r * stride + static_cast<size_t>(k));
            };
            // Rows that meet at a pole degenerate into triangles.
            if (profile[row].x > 0.0f) {
                // This half has two corners on the lower row and the other half has two on the
                // upper, so each is dropped when its doubled row is a pole.
                b.Triangle(at(row, s), at(row, s + 1), at(row + 1, s + 1));
            }
            if (profile[row + 1].x > 0.0f) {
                b.Triangle(at(row, s), at(row + 1, s + 1), at(row + 1, s));
            }
        }
    }
}

// The rim gets vertices of its own instead of sharing the side's, which keeps the edge sharp in
// the lighting. The sign of `facing` also settles the winding, through the normals Triangle reads.
void Disc(Builder& b, float y, float radius, float facing, int slices) {
    const uint16_t centre = b.Vertex({0, y, 0}, {0, facing, 0});
    uint16_t previous = 0;
    for (int s = 0; s <= slices; ++s) {
        const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
        const uint16_t rim =
            b.Vertex({radius * std::cos(angle), y, radius * std::sin(angle)}, {0, facing, 0});
        if (s > 0) {
            b.Triangle(centre, previous, rim);
        }
        previous = rim;
    }
}

// Rows of a sphere of `radius` from its south pole to its north pole, shifted
// up or down by `lift` in each hemisphere (a capsule's caps).
void SphereRows(std::vector<glm::vec2>& profile, std::vector<glm::vec2>& normals, float radius,
                float lift, int stacks) {
    for (int k = 0; k <= stacks; ++k) {
        const float angle = -kPi / 2 + kPi * static_cast<float>(k) / static_cast<float>(stacks);
        const glm::vec2 n{std::cos(angle), std::sin(angle)};
        const float shift = n.y < 0 ? -lift : (n.y > 0 ? lift : 0.0f);
        // Compared in integers, so rounding in the angle can't miss the equator. The split needs
        // an even `stacks`: with 12 it falls at k = 6.
        if (k * 2 == stacks && lift > 0.0f) {
            // The equator splits into the bottom and the top of the straight part.
            profile.push_back({radius, -lift});
            normals.push_back({1, 0});
            profile.push_back({radius, lift});
            normals.push_back({1, 0});
            continue;
        }
        // cos at the poles is a hair off zero; the pole rows must close exactly.
        profile.push_back({n.x * radius < 1e-5f ? 0.0f : n.x * radius, n.y * radius + shift});
        normals.push_back(n);
    }
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveMesh kind) {
    Builder b;
    constexpr int kSlices = 20;
    switch (kind) {
        case PrimitiveMesh::Cube:
            Box(b, glm::vec3(0.5f));
            break;
        case PrimitiveMesh::Sphere: {
            std::vector<glm::vec2> profile, normals;
            SphereRows(profile, normals, 0.5f, 0.0f, 12);
            Lathe(b, profile, normals, kSlices);
            break;
        }
        case PrimitiveMesh::Capsule: {
            std::vector<glm::vec2> profile, normals;
            // With radius and lift both 0.5, the poles land at y = -1 and 1 and the straight part
            // runs from -0.5 to 0.5.
            SphereRows(profile, normals, 0.5f, 0.5f, 12);
            Lathe(b, profile, normals, kSlices);
            break;
        }
        case PrimitiveMesh::Cylinder:
            Lathe(b, {{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}}, kSlices);
            Disc(b, -1.0f, 0.5f, -1.0f, kSlices);
            Disc(b, 1.0f, 0.5f, 1.0f, kSlices);
            break;
        case PrimitiveMesh::Plane: {
            const glm::vec3 up{0, 1, 0};
            b.Quad(b.Vertex({-5, 0, -5}, up), b.Vertex({5, 0, -5}, up), b.Vertex({5, 0, 5}, up),
                   b.Vertex({-5, 0, 5}, up));
            break;
        }
        case PrimitiveMesh::Quad: {
            const glm::vec3 back{0, 0, -1};
            b.Quad(b.Vertex({-0.5f, -0.5f, 0}, back), b.Vertex({0.5f, -0.5f, 0}, back),
                   b.Vertex({0.5f, 0.5f, 0}, back), b.Vertex({-0.5f, 0.5f, 0}, back));
            break;
        }
    }
    return b.Finish();
}

}  // namespace stackyard::app
