#pragma once

// Internal to platform/physics: turns what each step observed about pairs of colliders into
// contact-begin and trigger-enter events, once per new touching pair.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dk {

class Collider;

// One sighting of two colliders during a step. A pair may be seen several times per step (one
// Bullet manifold per compound child, plus swept tests); the sightings are merged.
struct PairSighting {
    Collider* first = nullptr; // the trigger, for trigger pairs
    Collider* second = nullptr;
    uint64_t firstSerial = 0; // registration serials: stable, deterministic order keys
    uint64_t secondSerial = 0;
    bool trigger = false;
    bool touching = false; // overlapping, or pushed apart by the solver, during the step
    bool near = false;     // within the slop that keeps a touching pair alive
    float entry = 0.0f;    // when a trigger pair began touching, in steps back from now (sorting only)
};

struct PairEvent {
    Collider* first = nullptr; // trigger side for trigger events
    Collider* second = nullptr;
    uint64_t firstSerial = 0;
    uint64_t secondSerial = 0;
    bool trigger = false;
};

// Pairs touch from a step in which they were seen touching until a step in which they were neither
// touching nor near: contacts that flicker between zero and a hair of separation (a resting or
// rolling ball) stay one contact.
class ContactTracker {
public:
    // Room for a court's worth of pairs up front, so that steps in play do not grow the lists.
    static constexpr size_t kReservedPairs = 64;
    ContactTracker();

    void Observe(const PairSighting& sighting) { m_sightings.push_back(sighting); }
    // Ends the step. Appends the pairs that began touching in it: contacts first, in serial order,
    // then trigger entries in the order they happened (earliest entry first).
    void EndStep(std::vector<PairEvent>& began);
    // Drops every pair of a collider that left the world, so it starts afresh when it comes back.
    void Forget(uint64_t serial);
    bool Touching(uint64_t serialA, uint64_t serialB) const;
    size_t TouchingCount() const { return m_touching.size(); }

private:
    struct Key {
        uint64_t low = 0;
        uint64_t high = 0;
        auto operator<=>(const Key&) const = default;
    };
    static Key KeyOf(uint64_t a, uint64_t b) { return a < b ? Key{a, b} : Key{b, a}; }

    std::vector<PairSighting> m_sightings; // this step's, unsorted
    std::vector<Key> m_touching;           // after the last step, sorted
    // EndStep's working lists, kept for their capacity.
    std::vector<Key> m_nextTouching;
    std::vector<PairSighting> m_contacts;
    std::vector<PairSighting> m_entries;
};

} // namespace dk
