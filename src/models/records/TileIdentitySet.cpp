#include "models/records/TileIdentitySet.h"

#include <QHashFunctions>

#include <bit>

namespace {

quint32 hashOf(QByteArrayView identity) {
    return quint32(qHash(identity, 0));
}

} // namespace

TileIdentitySet::TileIdentitySet(const TileBatch& batch, qsizetype expected) : m_batch(batch) {
    grow(std::bit_ceil(size_t(std::max<qsizetype>(768, expected)) * 4 / 3 + 1));
}

size_t TileIdentitySet::slotOf(QByteArrayView identity, quint32 hash) const {
    const size_t mask = m_slots.size() - 1;
    size_t slot = hash & mask;
    while (m_slots[slot].record != 0 &&
           (m_slots[slot].hash != hash || m_batch.identity(qsizetype(m_slots[slot].record) - 1) != identity))
        slot = (slot + 1) & mask;
    return slot;
}

bool TileIdentitySet::contains(QByteArrayView identity) const {
    return m_slots[slotOf(identity, hashOf(identity))].record != 0;
}

void TileIdentitySet::add(qsizetype index) {
    addIfNew(index);
}

bool TileIdentitySet::addIfNew(qsizetype index) {
    // At most three quarters full, so a search ends after a few slots.
    if (size_t(m_count + 1) * 4 > m_slots.size() * 3)
        grow(m_slots.size() * 2);
    const QByteArrayView identity = m_batch.identity(index);
    const quint32 hash = hashOf(identity);
    const size_t slot = slotOf(identity, hash);
    if (m_slots[slot].record != 0)
        return false;
    m_slots[slot] = {quint32(index + 1), hash};
    ++m_count;
    return true;
}

void TileIdentitySet::grow(size_t size) {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(size, Slot());
    const size_t mask = m_slots.size() - 1;
    for (const Slot& entry : old) {
        if (entry.record == 0)
            continue;
        size_t slot = entry.hash & mask;
        while (m_slots[slot].record != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = entry;
    }
}
