#pragma once

#include "models/records/TileBatch.h"

#include <QByteArrayView>

#include <vector>

// The records of a TileBatch seen so far, found by their identity (name, user name and password):
// an open table of record numbers and their hashes, 8 bytes a slot, that compares the batch's own
// bytes only where the hashes are equal, so no identity is copied.
class TileIdentitySet {
public:
    // Room for about `expected` records from the start (the table grows past them).
    TileIdentitySet(const TileBatch& batch, qsizetype expected);

    // Whether a record with this identity was added.
    bool contains(QByteArrayView identity) const;
    // Adds the batch's record `index`.
    void add(qsizetype index);
    // Adds the batch's record `index` unless a record with its identity was added: whether it was
    // new (one search, where contains() and add() take two).
    bool addIfNew(qsizetype index);

private:
    struct Slot {
        // Record number + 1, 0 for a free slot.
        quint32 record = 0;
        quint32 hash = 0;
    };

    size_t slotOf(QByteArrayView identity, quint32 hash) const;
    void grow(size_t size);

    const TileBatch& m_batch;
    // The size is a power of two.
    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};
