/*
 * Reads and edits the layer matrix as one 32-bit mask per layer, writing both halves of a pair
 * together so that it stays symmetric.
 */
#include "platform/physics/PhysicsSettings.h"

namespace dk {

bool PhysicsSettings::LayersCollide(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && (m_masks[a] & (1u << b)) != 0;
}

bool PhysicsSettings::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b))
        return false;
    const uint32_t oldA = m_masks[a];
    const uint32_t oldB = m_masks[b];
    const uint32_t bitA = 1u << a;
    const uint32_t bitB = 1u << b;
    if (ignore) {
        m_masks[a] &= ~bitB;
        m_masks[b] &= ~bitA;
    } else {
        m_masks[a] |= bitB;
        m_masks[b] |= bitA;
    }
    // Repeating a setting leaves the revision alone: ignoring layers 3 and 5 twice counts as one
    // change.
    if (m_masks[a] != oldA || m_masks[b] != oldB)
        ++m_revision;
    return true;
}

uint32_t PhysicsSettings::CollisionMask(int layer) const {
    return ValidLayer(layer) ? m_masks[layer] : 0u;
}

} // namespace dk
