/*
 * Generates the vertices and triangle indices of the primitive shapes on the CPU. Surfaces are
 * written as grids, row by row, and AddGrid joins them into triangles; the cylinder's caps are
 * fans indexed by hand. AddGrid works from the layout alone, so a builder has to write columns + 1
 * vertices per row, rows in the outer loop. Round shapes repeat the first column's position at the
 * end of a row with a different u, which lets the picture close at the seam.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>

namespace dk {

namespace {
constexpr float kPi = 3.14159265358979f;

// Indices of a grid of (columns + 1) x (rows + 1) vertices laid out row by row from `first`.
void AddGrid(MeshData& mesh, uint32_t first, int columns, int rows) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // With 32 columns a row holds 33 vertices, so row 1, column 0 gives a = 33 and b = 66
            // and the triangles 33, 66, 34 and 34, 66, 67.
            const uint32_t a = first + static_cast<uint32_t>(r * (columns + 1) + c);
            const uint32_t b = a + static_cast<uint32_t>(columns + 1);
            // Both triangles share the diagonal from b to a + 1 and wind the same way.
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}
} // namespace

void MeshData::AddVertex(float px, float py, float pz, float nx, float ny, float nz, float u, float v) {
    // The order has to match the attribute offsets GpuMesh sets up, and kFloatsPerVertex has to
    // match the number of values.
    vertices.insert(vertices.end(), {px, py, pz, nx, ny, nz, u, v});
}

namespace MeshBuilder {

// Both counts must be at least 1, or u or v becomes 0 / 0. Each pole is a whole row of vertices at
// one point, differing in u, so one triangle of each pair there has no area.
MeshData UnitSphere(int slices, int stacks) {
    MeshData mesh;
    for (int s = 0; s <= stacks; ++s) {
        const float v = static_cast<float>(s) / static_cast<float>(stacks);
        const float lat = v * kPi; // 0 at the top pole
        for (int i = 0; i <= slices; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(slices);
            const float lon = u * 2.0f * kPi;
            const float nx = std::sin(lat) * std::cos(lon);
            const float ny = std::cos(lat);
            const float nz = std::sin(lat) * std::sin(lon);
            // The direction from the centre is already a unit normal; half of it is the position
            // on a sphere of diameter 1.
            mesh.AddVertex(nx * 0.5f, ny * 0.5f, nz * 0.5f, nx, ny, nz, u, v);
        }
    }
    AddGrid(mesh, 0, slices, stacks);
    return mesh;
}

MeshData UnitBox() {
    MeshData mesh;
    // Each face: its normal and two edge directions spanning it.
    const float faces[6][9] = {
        {0, 0, -1, 1, 0, 0, 0, 1, 0}, {0, 0, 1, -1, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 0, 1, 0, 1, 0},
        {-1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, 1}, {0, -1, 0, 1, 0, 0, 0, 0, -1},
    };
    // Faces do not share corners, 24 vertices in all, because each needs its own normal and its
    // own full picture.
    for (const auto& f : faces) {
        const uint32_t first = static_cast<uint32_t>(mesh.VertexCount());
        for (int j = 0; j <= 1; ++j) {
            for (int i = 0; i <= 1; ++i) {
                const float a = static_cast<float>(i) - 0.5f;
                // In the first face, i = 0 and j = 0 give a = -0.5 and b = 0.5, so the corner
                // (-0.5, 0.5, -0.5) with texture coordinate (0, 0).
                const float b = 0.5f - static_cast<float>(j); // row 0 is the top of the picture
                mesh.AddVertex(f[0] * 0.5f + f[3] * a + f[6] * b, f[1] * 0.5f + f[4] * a + f[7] * b,
                               f[2] * 0.5f + f[5] * a + f[8] * b, f[0], f[1], f[2], static_cast<float>(i),
                               static_cast<float>(j));
            }
        }
        AddGrid(mesh, first, 1, 1);
    }
    return mesh;
}

MeshData UnitQuad() {
    MeshData mesh;
    // The corners go top row first, left to right, as AddGrid expects, which yields the triangles
    // 0, 2, 1 and 1, 2, 3.
    mesh.AddVertex(-0.5f, 0.5f, 0.0f, 0, 0, -1, 0, 0);
    mesh.AddVertex(0.5f, 0.5f, 0.0f, 0, 0, -1, 1, 0);
    mesh.AddVertex(-0.5f, -0.5f, 0.0f, 0, 0, -1, 0, 1);
    mesh.AddVertex(0.5f, -0.5f, 0.0f, 0, 0, -1, 1, 1);
    AddGrid(mesh, 0, 1, 1);
    return mesh;
}

MeshData UnitCylinder(int slices) {
    MeshData mesh;
    for (int j = 0; j <= 1; ++j) {
        const float y = 0.5f - static_cast<float>(j);
        for (int i = 0; i <= slices; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(slices);
            const float a = u * 2.0f * kPi;
            mesh.AddVertex(std::cos(a) * 0.5f, y, std::sin(a) * 0.5f, std::cos(a), 0, std::sin(a), u,
                           static_cast<float>(j));
        }
    }
    AddGrid(mesh, 0, slices, 1);
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? 0.5f : -0.5f;
        const float ny = cap == 0 ? 1.0f : -1.0f;
        // Caps have vertices of their own, since their normals point along y while those of the
        // wall point outward.
        const uint32_t centre = static_cast<uint32_t>(mesh.VertexCount());
        mesh.AddVertex(0, y, 0, 0, ny, 0, 0.5f, 0.5f);
        for (int i = 0; i <= slices; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(slices) * 2.0f * kPi;
            mesh.AddVertex(std::cos(a) * 0.5f, y, std::sin(a) * 0.5f, 0, ny, 0, 0.5f + std::cos(a) * 0.5f,
                           0.5f + std::sin(a) * 0.5f);
        }
        // The rim starts at centre + 1 and repeats its first point at the end, so the last
        // triangle closes the circle without wrapping the index.
        for (int i = 0; i < slices; ++i)
            mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + static_cast<uint32_t>(i),
                                                     centre + 2 + static_cast<uint32_t>(i)});
    }
    return mesh;
}

MeshData Torus(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments) {
    MeshData mesh;
    for (int t = 0; t <= tubeSegments; ++t) {
        const float v = static_cast<float>(t) / static_cast<float>(tubeSegments);
        const float b = v * 2.0f * kPi;
        for (int r = 0; r <= ringSegments; ++r) {
            const float u = static_cast<float>(r) / static_cast<float>(ringSegments);
            const float a = u * 2.0f * kPi;
            const float nx = std::cos(b) * std::cos(a);
            const float ny = std::sin(b);
            const float nz = std::cos(b) * std::sin(a);
            // The angle b runs around the tube and a around the ring. For radii 0.5 and 0.05 the
            // distance from the axis is 0.55 at b = 0 and 0.45 half a turn later.
            const float radius = ringRadius + tubeRadius * std::cos(b);
            // The tube samples the picture's top band only: hoop pictures carry the rim's metal there and
            // the net's cord below it.
            mesh.AddVertex(radius * std::cos(a), tubeRadius * ny, radius * std::sin(a), nx, ny, nz, u * 4.0f,
                           0.01f + v * 0.13f);
        }
    }
    AddGrid(mesh, 0, ringSegments, tubeSegments);
    return mesh;
}

MeshData Net(float bottomRatio, int slices, int stacks) {
    MeshData mesh;
    const float slope = (1.0f - bottomRatio) * 0.5f; // radius lost over the unit height
    for (int s = 0; s <= stacks; ++s) {
        const float v = static_cast<float>(s) / static_cast<float>(stacks);
        // A bottomRatio of 0.6 gives slope 0.2, so the radius goes from 0.5 at the top to 0.3 at
        // the bottom.
        const float radius = 0.5f - slope * v;
        for (int i = 0; i <= slices; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(slices);
            const float a = u * 2.0f * kPi;
            const float len = std::sqrt(1.0f + slope * slope);
            mesh.AddVertex(radius * std::cos(a), -v, radius * std::sin(a), std::cos(a) / len, slope / len,
                           std::sin(a) / len, u * 3.0f, v);
        }
    }
    AddGrid(mesh, 0, slices, stacks);
    return mesh;
}

} // namespace MeshBuilder
} // namespace dk
