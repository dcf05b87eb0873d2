#include "models/vault/RemovedTiles.h"

RemovedTiles::~RemovedTiles() {
    wipe();
}

void RemovedTiles::wipe() {
    // The vector is its rows' only holder, so each value's bytes are reached without a copy.
    for (Row& row : m_rows) {
        for (StoredValue& value : row)
            value.wipe();
    }
    m_rows.clear();
}
