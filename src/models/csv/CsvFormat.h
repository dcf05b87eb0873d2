#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Which program wrote a CSV export, told by its header row, and where each value of a tile is in
// its records. Header names are compared without case and surrounding spaces.
//   KeePassXC: "Group","Title","Username","Password","URL","Notes"[,"TOTP","Icon","Last Modified","Created"]
//   Bitwarden:
//   folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp
//   Chromium:  name,url,username,password[,note]
//   Firefox:   "url","username","password","httpRealm","formActionOrigin","guid","timeCreated",…
//   otherwise any header that names a password column and a name, user name or web address column
//   (title/name, user/username/login/email, password, url/website, notes/comments,
//   group/folder/category, favorite).
class CsvFormat {
public:
    enum Kind { KeePassXC, Bitwarden, Chromium, Firefox, Generic };

    // The format of `header`, or nothing when its columns are not recognisable.
    static std::optional<CsvFormat> recognise(const QStringList& header);

    Kind kind = Generic;
    // The name the import dialog says ("KeePassXC" …).
    QString name() const;

    // Column positions, -1 where the format has none.
    int category = -1;
    int title = -1;
    int username = -1;
    int password = -1;
    int url = -1;
    int notes = -1;
    int totp = -1;
    int favorite = -1;
    // Bitwarden: the item's type (only "login" items become tiles) and its custom fields.
    int type = -1;
    int fields = -1;
    // KeePassXC's group is a path whose first part is the root group.
    bool categoryIsGroupPath = false;
    // Generic files: the other columns, kept as "<header>: <value>" lines of the notes.
    QList<int> extra;
    QStringList header;
};
