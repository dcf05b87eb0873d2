#include "models/records/TileBatch.h"

#include <QStringEncoder>
#include <algorithm>

#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

// A record: one byte of flags, then id (when it has one), indexNumber and iconCode as variable-
// length integers (7 bits a byte), then name, user name, password, category and notes, each as its
// length (the same way) and its UTF-8 bytes.

namespace {

enum Flag : char { HasId = 1, HasCategory = 2, Favorite = 4, Selected = 8, Editing = 16 };

void put(QByteArray& out, quint64 value) {
    char bytes[10];
    int n = 0;
    do {
        bytes[n++] = char((value & 0x7F) | (value > 0x7F ? 0x80 : 0));
        value >>= 7;
    } while (value);
    out.append(bytes, n);
}

// UTF-8 bytes of well-formed UTF-16.
qsizetype utf8Length(QStringView text) {
    qsizetype length = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        length += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
    }
    return length;
}

void put(QByteArray& out, const QString& text) {
    if (!QStringView(text).isValidUtf16()) {
        // As the vault stores it: the same conversion as binding the text.
        const QByteArray utf8 = text.toUtf8();
        put(out, quint64(utf8.size()));
        out.append(utf8);
        return;
    }
    // Written in place, with no copy of a large text in between (the block has room: see append).
    const qsizetype length = utf8Length(text);
    put(out, quint64(length));
    const qsizetype at = out.size();
    out.resize(at + length);
    QStringEncoder encoder(QStringEncoder::Utf8);
    encoder.appendToBuffer(out.data() + at, text);
}

quint64 getInteger(const char*& at) {
    quint64 value = 0;
    int shift = 0;
    uchar byte = 0;
    do {
        byte = uchar(*at++);
        value |= quint64(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    return value;
}

QByteArrayView getText(const char*& at) {
    const qsizetype length = qsizetype(getInteger(at));
    const QByteArrayView text(at, length);
    at += length;
    return text;
}

QString textOf(QByteArrayView utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

TileBatch::TileBatch(TileBatch&& other) noexcept
    : m_data(std::exchange(other.m_data, {})), m_starts(std::exchange(other.m_starts, {})) {}

TileBatch& TileBatch::operator=(const TileBatch& other) {
    if (this != &other) {
        wipe();
        m_data = other.m_data;
        m_starts = other.m_starts;
    }
    return *this;
}

TileBatch& TileBatch::operator=(TileBatch&& other) noexcept {
    if (this != &other) {
        wipe();
        m_data = std::exchange(other.m_data, {});
        m_starts = std::exchange(other.m_starts, {});
    }
    return *this;
}

TileBatch::~TileBatch() {
    wipe();
}

void TileBatch::wipe() {
    // Only a block of its own: a shared copy's bytes are still in use. Bytes past the size never
    // held a record (what resize() drops is zeroed there), so the room reserved is left untouched.
    if (!m_data.isDetached())
        return;
    volatile char* bytes = m_data.data();
    for (qsizetype i = 0; i < m_data.size(); ++i)
        bytes[i] = 0;
}

void TileBatch::append(const Tile& tile) {
    char flags = 0;
    if (tile.id)
        flags |= HasId;
    if (tile.category)
        flags |= HasCategory;
    if (tile.favorite)
        flags |= Favorite;
    if (tile.selected)
        flags |= Selected;
    if (tile.editing)
        flags |= Editing;
    // Room for the record (at most three UTF-8 bytes a character), so appending never moves the
    // block without zeroing the old one.
    const qsizetype need = 96 + 3 * (tile.name.size() + tile.username.size() + tile.password.size() +
                                     tile.notes.size() + tile.category.value_or(QString()).size());
    if (m_data.capacity() - m_data.size() < need)
        reserve(size(), std::max<qsizetype>(4096, m_data.capacity() + m_data.capacity() / 4 + need));
    if (m_data.size() + need > qsizetype(std::numeric_limits<quint32>::max()))
        throw std::length_error("more tiles than a batch holds");
    m_starts.push_back(quint32(m_data.size()));
    m_data.append(flags);
    if (tile.id)
        put(m_data, quint64(*tile.id));
    put(m_data, quint64(tile.indexNumber));
    put(m_data, quint64(tile.iconCode));
    put(m_data, tile.name);
    put(m_data, tile.username);
    put(m_data, tile.password);
    put(m_data, tile.category.value_or(QString()));
    put(m_data, tile.notes);
}

void TileBatch::resize(qsizetype count) {
    if (count < size()) {
        const qsizetype end = count == 0 ? 0 : m_starts[size_t(count)];
        std::memset(m_data.data() + end, 0, size_t(m_data.size() - end));
        m_data.truncate(end);
        m_starts.resize(size_t(count));
    }
    while (size() < count)
        append(Tile());
}

void TileBatch::clear() {
    wipe();
    m_data = QByteArray();
    m_starts.clear();
    m_starts.shrink_to_fit();
}

void TileBatch::reserve(qsizetype records, qsizetype bytes) {
    if (records > size())
        m_starts.reserve(size_t(records));
    if (bytes > m_data.capacity()) {
        QByteArray grown;
        grown.reserve(bytes);
        grown.append(m_data);
        wipe();
        m_data = std::move(grown);
    }
}

TileBatch::Record TileBatch::record(qsizetype index) const {
    Record r;
    const char* at = m_data.constData() + m_starts.at(size_t(index));
    const char flags = *at++;
    if (flags & HasId)
        r.id = qint64(getInteger(at));
    r.indexNumber = qint64(getInteger(at));
    r.iconCode = qint64(getInteger(at));
    r.hasCategory = flags & HasCategory;
    r.favorite = flags & Favorite;
    r.selected = flags & Selected;
    r.editing = flags & Editing;
    const char* identity = at;
    r.name = getText(at);
    r.username = getText(at);
    r.password = getText(at);
    r.identity = QByteArrayView(identity, at - identity);
    r.category = getText(at);
    r.notes = getText(at);
    return r;
}

QByteArrayView TileBatch::identity(qsizetype index) const {
    const char* at = m_data.constData() + m_starts.at(size_t(index));
    const char flags = *at++;
    if (flags & HasId)
        getInteger(at);
    getInteger(at);
    getInteger(at);
    const char* identity = at;
    getText(at);
    getText(at);
    getText(at);
    return QByteArrayView(identity, at - identity);
}

Tile TileBatch::at(qsizetype index) const {
    const Record r = record(index);
    Tile tile;
    tile.id = r.id;
    tile.indexNumber = r.indexNumber;
    tile.iconCode = r.iconCode;
    if (r.hasCategory)
        tile.category = textOf(r.category);
    tile.name = textOf(r.name);
    tile.username = textOf(r.username);
    tile.password = textOf(r.password);
    tile.notes = textOf(r.notes);
    tile.favorite = r.favorite;
    tile.selected = r.selected;
    tile.editing = r.editing;
    return tile;
}

QByteArray TileBatch::identityOf(const Tile& tile) {
    QByteArray identity;
    put(identity, tile.name);
    put(identity, tile.username);
    put(identity, tile.password);
    return identity;
}

QList<Tile> TileBatch::toList() const {
    QList<Tile> tiles;
    tiles.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        tiles << at(i);
    return tiles;
}
