#pragma once

#include "models/records/Tile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <iterator>
#include <vector>

// Tiles kept as compact encoded records, in order: one block of bytes for all of them (texts as
// UTF-8, as they are stored), so a large import waits to be written in about the size of its text.
// Read back, a record is the same Tile (texts, marks and numbers). The bytes are zeroed before
// they are freed: they hold passwords.
class TileBatch {
public:
    // One record's stored values, as views into the batch (valid until the batch changes).
    struct Record {
        std::optional<qint64> id;
        qint64 indexNumber = 0;
        qint64 iconCode = 0;
        bool hasCategory = false;
        bool favorite = false;
        bool selected = false;
        bool editing = false;
        QByteArrayView category, name, username, password, notes;
        // Name, user name and password with their lengths: equal exactly when all three are.
        QByteArrayView identity;
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Tile;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = Tile;

        const_iterator(const TileBatch* batch, qsizetype at) : m_batch(batch), m_at(at) {}
        Tile operator*() const { return m_batch->at(m_at); }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        const TileBatch* m_batch;
        qsizetype m_at;
    };

    TileBatch() = default;
    TileBatch(const TileBatch& other) = default;
    TileBatch(TileBatch&& other) noexcept;
    TileBatch& operator=(const TileBatch& other);
    TileBatch& operator=(TileBatch&& other) noexcept;
    ~TileBatch();

    qsizetype size() const { return qsizetype(m_starts.size()); }
    bool isEmpty() const { return m_starts.empty(); }
    void append(const Tile& tile);
    TileBatch& operator<<(const Tile& tile) {
        append(tile);
        return *this;
    }
    // Drops the records from `count` on, or adds empty tiles up to it.
    void resize(qsizetype count);
    void clear();
    void reserve(qsizetype records, qsizetype bytes);
    // The identity of `tile` as record(i).identity holds it.
    static QByteArray identityOf(const Tile& tile);

    Record record(qsizetype at) const;
    // record(at).identity, read without the rest of the record.
    QByteArrayView identity(qsizetype at) const;
    Tile at(qsizetype at) const;
    Tile operator[](qsizetype index) const { return at(index); }
    // Every record read back, in order (a list of tiles is where one is needed, e.g. to write
    // them out again); converts implicitly, as the plan's tiles were such a list before.
    QList<Tile> toList() const;
    operator QList<Tile>() const { return toList(); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Bytes held (records and their index).
    qint64 bytes() const { return qint64(m_data.capacity()) + qint64(m_starts.capacity() * sizeof(quint32)); }

private:
    void wipe();

    QByteArray m_data;
    std::vector<quint32> m_starts;
};
