#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace dk {

// World settings that outlive the per-scene physics world: gravity and the layer collision matrix.
// One instance per engine, held by its physics factory and handed to every world it makes.
class PhysicsSettings {
public:
    static constexpr int kLayerCount = 32;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f}; // units per second squared
    // Relative normal speed below which contacts do not bounce, units per second. Keeps resting
    // objects from jittering on an endless series of tiny bounces.
    float bounceThreshold = 2.0f;

    // Whether colliders on layers a and b touch. The matrix is symmetric; out-of-range layers
    // never collide.
    bool LayersCollide(int a, int b) const;
    // Switches collisions between layers a and b off (ignore) or on again; both orders at once.
    // Returns false (and changes nothing) for a layer outside 0..31.
    bool IgnoreLayerCollision(int a, int b, bool ignore);
    // Bit i set: this layer collides with layer i. All bits for an out-of-range layer are clear.
    uint32_t CollisionMask(int layer) const;
    // Counts every change of the matrix, so worlds can tell when to refresh their filters.
    uint64_t MatrixRevision() const { return m_revision; }

    static bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

private:
    std::array<uint32_t, kLayerCount> m_masks = FullMatrix();
    uint64_t m_revision = 0;

    static constexpr std::array<uint32_t, kLayerCount> FullMatrix() {
        std::array<uint32_t, kLayerCount> masks{};
        for (auto& mask : masks)
            mask = 0xffffffffu;
        return masks;
    }
};

} // namespace dk
