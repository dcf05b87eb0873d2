#pragma once

#include "models/records/TileColumns.h"
#include "models/vault/StoredValue.h"

#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

// Rows just deleted from `tiles`, every column as stored, kept in memory only so that the deletion
// can be taken back. Never copied: one holder, and its bytes are wiped when it is forgotten or
// destroyed.
class RemovedTiles {
public:
    using Row = std::array<StoredValue, TileColumns::Count>;
    using Ptr = std::shared_ptr<RemovedTiles>;

    RemovedTiles() = default;
    ~RemovedTiles();
    RemovedTiles(const RemovedTiles&) = delete;
    RemovedTiles& operator=(const RemovedTiles&) = delete;

    void append(Row row) { m_rows.push_back(std::move(row)); }
    const std::vector<Row>& rows() const { return m_rows; }
    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // Every tile of the vault went (Settings' "Delete Data").
    bool wasAll() const { return m_all; }
    void setAll(bool all) { m_all = all; }

    // Zeroes every stored text and blob and forgets the rows.
    void wipe();

private:
    std::vector<Row> m_rows;
    bool m_all = false;
};

// How a restore went: the rows written back, and how many of them under a new id because theirs
// was taken meanwhile.
struct RestoreResult {
    qsizetype restored = 0;
    qsizetype newIds = 0;
};
