// Records from maps: a tile or an owner read from any map of column names to values of any kind.
// The reader either refuses it with RecordError or gives a record whose map form reads back as
// the same record.
#include "FuzzBytes.h"
#include "FuzzCheck.h"
#include "models/records/RecordError.h"
#include "models/records/Tile.h"
#include "models/records/User.h"

#include <QVariantMap>

namespace {

// The first byte, taken modulo nine, picks the kind and the following bytes fill it, so small
// changes to the input reach other types. The cast to int8_t lets a number be negative, and
// halving gives fractions: a byte of 3 becomes 1.5, 0xff becomes -0.5.
QVariant value(FuzzBytes& input) {
    switch (input.byte() % 9) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(qlonglong(int8_t(input.byte())));
    case 2:
        return QVariant(qlonglong(1));
    case 3:
        return QVariant(double(int8_t(input.byte())) / 2);
    case 4:
        return QVariant(FuzzBytes::units(input.bytes(24)));
    case 5:
        return QVariant(input.bytes(8));
    case 6:
        return QVariant(bool(input.byte() & 1));
    case 7:
        return QVariant(int(int8_t(input.byte())));
    default:
        return QVariant(QString::fromUtf8(input.bytes(16)));
    }
}

// A pick below sixteen times the column count names a real column, a higher one reads up to six
// raw bytes as the key. With the owner's three columns, 47 gives index 2 and 48 already gives a
// raw key. A key that comes twice keeps its later value.
QVariantMap map(FuzzBytes& input, const QStringList& columns) {
    QVariantMap result;
    while (!input.empty()) {
        const uint8_t pick = input.byte();
        if (pick == 0xff)
            break; // the next map starts
        const QString key =
            pick < columns.size() * 16 ? columns[pick % columns.size()] : QString::fromLatin1(input.bytes(6));
        result.insert(key, value(input));
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes input(data, size);
    const QVariantMap tileMap = map(input, Tile::columns());
    try {
        const Tile tile = Tile::fromJson(tileMap);
        const Tile again = Tile::fromJson(tile.toJson().toMap());
        FUZZ_CHECK(again == tile, "a tile's map form reads back as the same tile");
    } catch (const RecordError& refusal) {
        FUZZ_CHECK(QString::fromUtf8(refusal.what()).startsWith(QLatin1String("column \"")),
                   "a refusal names the column");
    }
    // The tile's map stops at 0xff or at the end of the input, so without that byte this map is
    // empty and the reader is given no columns at all.
    const QVariantMap userMap =
        map(input, {QStringLiteral("id"), QStringLiteral("username"), QStringLiteral("password")});
    try {
        const User user = User::fromJson(userMap);
        FUZZ_CHECK(User::fromJson(user.toJson()) == user, "an owner's map form reads back as the same owner");
    } catch (const RecordError& refusal) {
        FUZZ_CHECK(QString::fromUtf8(refusal.what()).startsWith(QLatin1String("column \"")),
                   "a refusal names the column");
    }
    return 0;
}
