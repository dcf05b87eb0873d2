#include "models/records/Tile.h"

#include "models/records/RecordReader.h"
#include "models/records/TileColumns.h"
#include "models/records/TileReader.h"

#include <memory>

namespace {

const std::shared_ptr<const QStringList>& columnNames() {
    static const std::shared_ptr<const QStringList> names = [] {
        auto list = std::make_shared<QStringList>();
        for (const char* name : TileColumns::names)
            list->append(QString::fromLatin1(name));
        return list;
    }();
    return names;
}

// A row map (QVariantMap or RowMap) as a source for TileReader. The reader asks a column's kind,
// then its value: the value looked up last is kept for that.
template <typename Map> class MapSource {
public:
    explicit MapSource(const Map& map) : m_map(map) {}

    TileReader::Kind kind(TileColumns::Column column) const {
        const QVariant& v = value(column);
        if (RecordReader::isNull(v))
            return TileReader::Kind::Null;
        if (RecordReader::isInteger(v))
            return TileReader::Kind::Integer;
        if (RecordReader::isText(v))
            return TileReader::Kind::Text;
        return TileReader::Kind::Other;
    }
    qint64 integer(TileColumns::Column column) const { return value(column).toLongLong(); }
    QString text(TileColumns::Column column) const { return value(column).toString(); }

private:
    const QVariant& value(TileColumns::Column column) const {
        if (column != m_column) {
            m_value = m_map.value(columnNames()->at(column));
            m_column = column;
        }
        return m_value;
    }

    const Map& m_map;
    mutable int m_column = -1;
    mutable QVariant m_value;
};

} // namespace

Tile Tile::fromJson(const QVariantMap& map) {
    return TileReader::read(MapSource<QVariantMap>(map));
}

Tile Tile::fromJson(const RowMap& row) {
    return TileReader::read(MapSource<RowMap>(row));
}

RowMap Tile::toJson() const {
    QVariantList values(TileColumns::Count);
    using namespace TileColumns;
    values[Id] = RecordReader::nullable(id);
    values[Category] = RecordReader::nullable(category);
    values[IndexNumber] = qlonglong(indexNumber);
    values[IconCode] = qlonglong(iconCode);
    values[Name] = name;
    values[Username] = username;
    values[Password] = password;
    values[Notes] = notes;
    values[Favorite] = RecordReader::markValue(favorite);
    values[Selected] = RecordReader::markValue(selected);
    values[Editing] = RecordReader::markValue(editing);
    return RowMap(columnNames(), std::move(values));
}

const QStringList& Tile::columns() {
    return *columnNames();
}
