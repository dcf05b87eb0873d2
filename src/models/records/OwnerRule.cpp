#include "models/records/OwnerRule.h"

bool OwnerRule::isRegistered(const QList<User>& owners) {
    return !owners.isEmpty() && !owners.first().password.isEmpty();
}
