/*
 * Connects QML editors to the rules in Characters, touching them only through their `text` and
 * `cursorPosition` properties and their `remove` method, so both kinds of field share one path.
 */
#include "widgets/fields/TextLimit.h"

#include "domain/characters/Characters.h"

TextLimit::TextLimit(QObject* parent) : QObject(parent) {}

int TextLimit::count(const QString& text) const {
    return Characters::count(text);
}

bool TextLimit::refuseExcess(QObject* editor, const QString& before, int limit) const {
    if (!editor)
        return false;
    const Characters::Edit edit = Characters::fitEdit(before, editor->property("text").toString(), limit);
    if (!edit.refused)
        return false;
    // Removed, not assigned: an assignment would cut the field loose from the state it is bound to.
    QMetaObject::invokeMethod(editor, "remove", Q_ARG(int, edit.refusedFrom), Q_ARG(int, edit.refusedTo));
    // Set after the removal, since taking text out can itself move the cursor.
    editor->setProperty("cursorPosition", edit.cursor);
    return true;
}

QString TextLimit::counter(int count, int limit) const {
    return QStringLiteral("%1/%2").arg(count).arg(limit);
}

QString TextLimit::pasteCut(int limit) const {
    return QStringLiteral("Pasted text was cut to %1 characters.").arg(limit);
}
