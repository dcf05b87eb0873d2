/*
 * Lets QML count characters and fit edits by passing both to Characters, which holds the rules.
 */
#include "widgets/TextLimit.h"

#include "domain/Characters.h"

TextLimit::TextLimit(QObject* parent) : QObject(parent) {}

int TextLimit::count(const QString& text) const {
    return Characters::count(text);
}

QVariantMap TextLimit::fit(const QString& before, const QString& after, int limit) const {
    const Characters::Edit edit = Characters::fitEdit(before, after, limit);
    // QML reads these entries by key, so renaming one here breaks the callers that use it.
    return {{QStringLiteral("text"), edit.text},
            {QStringLiteral("cursor"), edit.cursor},
            {QStringLiteral("refused"), edit.refused},
            {QStringLiteral("refusedFrom"), edit.refusedFrom},
            {QStringLiteral("refusedTo"), edit.refusedTo}};
}
