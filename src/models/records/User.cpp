#include "models/records/User.h"

#include "models/records/RecordReader.h"
#include "models/records/RowMap.h"

namespace {

const QString kId = QStringLiteral("id");
const QString kUsername = QStringLiteral("username");
const QString kPassword = QStringLiteral("password");

template <typename Map> User readUser(const Map& map) {
    User user;
    user.id = RecordReader::optionalInteger(map, kId);
    user.username = RecordReader::text(map, kUsername);
    user.password = RecordReader::text(map, kPassword);
    return user;
}

} // namespace

User User::fromJson(const QVariantMap& map) {
    return readUser(map);
}

User User::fromRow(const RowMap& row) {
    return readUser(row);
}

QVariantMap User::toJson() const {
    QVariantMap map;
    map.insert(kId, RecordReader::nullable(id));
    map.insert(kUsername, username);
    map.insert(kPassword, password);
    return map;
}
