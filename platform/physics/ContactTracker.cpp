#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace dk {

ContactTracker::ContactTracker() {
    m_sightings.reserve(4 * kReservedPairs); // several manifolds and sweeps per pair
    m_touching.reserve(kReservedPairs);
    m_nextTouching.reserve(kReservedPairs);
    m_contacts.reserve(kReservedPairs);
    m_entries.reserve(kReservedPairs);
}

void ContactTracker::EndStep(std::vector<PairEvent>& began) {
    std::sort(m_sightings.begin(), m_sightings.end(), [](const PairSighting& a, const PairSighting& b) {
        return KeyOf(a.firstSerial, a.secondSerial) < KeyOf(b.firstSerial, b.secondSerial);
    });

    // The working lists are members, cleared rather than freed, so that once they have grown to the
    // scene's number of pairs a step allocates nothing.
    std::vector<Key>& touching = m_nextTouching;
    std::vector<PairSighting>& contacts = m_contacts;
    std::vector<PairSighting>& entries = m_entries;
    touching.clear();
    contacts.clear();
    entries.clear();
    for (size_t i = 0; i < m_sightings.size();) {
        PairSighting merged = m_sightings[i];
        const Key key = KeyOf(merged.firstSerial, merged.secondSerial);
        size_t j = i + 1;
        for (;
             j < m_sightings.size() && KeyOf(m_sightings[j].firstSerial, m_sightings[j].secondSerial) == key;
             ++j) {
            const PairSighting& s = m_sightings[j];
            if (s.touching && (!merged.touching || s.entry > merged.entry))
                merged.entry = s.entry;
            merged.touching = merged.touching || s.touching;
            merged.near = merged.near || s.near;
        }
        i = j;
        const bool wasTouching = std::binary_search(m_touching.begin(), m_touching.end(), key);
        if (!merged.touching && !(wasTouching && merged.near))
            continue;
        touching.push_back(key);
        if (!wasTouching)
            (merged.trigger ? entries : contacts).push_back(merged);
    }
    m_sightings.clear();
    m_touching.swap(touching); // the old list becomes next step's working buffer

    // Contacts are already in serial order. Entries: the one that began longest ago first, ties in
    // serial order (std::stable_sort would do the same but takes a heap buffer for it).
    std::sort(entries.begin(), entries.end(), [](const PairSighting& a, const PairSighting& b) {
        if (a.entry != b.entry)
            return a.entry > b.entry;
        return KeyOf(a.firstSerial, a.secondSerial) < KeyOf(b.firstSerial, b.secondSerial);
    });
    for (const auto* list : {&contacts, &entries})
        for (const PairSighting& s : *list)
            began.push_back({s.first, s.second, s.firstSerial, s.secondSerial, s.trigger});
    contacts.clear();
    entries.clear();
}

void ContactTracker::Forget(uint64_t serial) {
    std::erase_if(m_touching, [serial](const Key& key) { return key.low == serial || key.high == serial; });
    std::erase_if(m_sightings, [serial](const PairSighting& s) {
        return s.firstSerial == serial || s.secondSerial == serial;
    });
}

bool ContactTracker::Touching(uint64_t serialA, uint64_t serialB) const {
    return std::binary_search(m_touching.begin(), m_touching.end(), KeyOf(serialA, serialB));
}

} // namespace dk
