#pragma once

#include "models/records/User.h"

#include <QList>

// When the vault counts as registered: the owner row was read (what DB::loadUser answers) and its
// master password is not empty. Register hands over to Login, Login lets the password log in, and
// an import leads to Login rather than Register only then.
class OwnerRule {
public:
    OwnerRule() = delete;

    static bool isRegistered(const QList<User>& owners);
};
