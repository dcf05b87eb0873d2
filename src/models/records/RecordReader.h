#pragma once

#include "models/records/RecordError.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// Reads single values of a row map with the rules shared by Tile and User. `Map` is anything with
// `QVariant value(const QString&) const` (QVariantMap, RowMap). An absent key and a null value are
// the same thing.
class RecordReader {
public:
    static bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

    static bool isInteger(const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
        }
    }

    static bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

    template <typename Map> static qint64 integer(const Map& map, const QString& key) {
        const QVariant v = map.value(key);
        if (isNull(v) || !isInteger(v))
            throw RecordError(message(key, "an integer"));
        return v.toLongLong();
    }

    template <typename Map> static std::optional<qint64> optionalInteger(const Map& map, const QString& key) {
        const QVariant v = map.value(key);
        if (isNull(v))
            return std::nullopt;
        if (!isInteger(v))
            throw RecordError(message(key, "an integer or null"));
        return v.toLongLong();
    }

    template <typename Map> static QString text(const Map& map, const QString& key) {
        const QVariant v = map.value(key);
        if (isNull(v) || !isText(v))
            throw RecordError(message(key, "a text"));
        return v.toString();
    }

    template <typename Map> static std::optional<QString> optionalText(const Map& map, const QString& key) {
        const QVariant v = map.value(key);
        if (isNull(v))
            return std::nullopt;
        if (!isText(v))
            throw RecordError(message(key, "a text or null"));
        return v.toString();
    }

    // A mark is set exactly when the stored value is the integer 1; anything else reads as clear.
    template <typename Map> static bool mark(const Map& map, const QString& key) {
        const QVariant v = map.value(key);
        return !isNull(v) && isInteger(v) && v.toLongLong() == 1;
    }

    static QVariant nullable(const std::optional<qint64>& v) {
        return v ? QVariant(qlonglong(*v)) : QVariant();
    }
    static QVariant nullable(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }
    static QVariant markValue(bool set) { return QVariant(qlonglong(set ? 1 : 0)); }

private:
    // Names the column only; the value itself may be a password and never appears in a message.
    static std::string message(const QString& key, const char* expected) {
        return "column \"" + key.toStdString() + "\" must hold " + expected;
    }
};
