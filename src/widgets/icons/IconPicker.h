#pragma once

#include "async/Completion.h"
#include "domain/icons/IconTable.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <optional>

class QJSEngine;

// The icon picker: `showIconPicker()` opens the picker dialog over the calling screen and, once the
// dialog has closed, yields one icon code point: the cell last tapped, or the person icon when the
// dialog closed without a choice.
//
// The dialog is IconPickerDialog.qml, placed in the screen that asks (the tile editor). It opens on
// `openRequested`, calls `choose(code)` when a cell is tapped and `finish()` once it has closed.
class IconPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The offered icons in grid order: maps {code, glyph, name}.
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
    Q_PROPERTY(qint64 personCode READ personCode CONSTANT)
    // A call of showIconPicker is waiting for the dialog to close.
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)

public:
    static IconPicker* instance();
    static IconPicker* create(QQmlEngine*, QJSEngine*);

    static QCoro::Task<qint64> showIconPicker();
    // For QML callers: runs showIconPicker (not awaited) and emits picked() with its answer.
    Q_INVOKABLE void pick();

    QVariantList entries() const;
    static constexpr qint64 personCode() { return IconTable::personCode; }
    bool pending() const { return m_pending.has_value(); }
    // The answer the pending call will yield if the dialog closes now.
    qint64 answer() const { return m_answer; }

    // A cell was tapped: its icon becomes the answer.
    Q_INVOKABLE void choose(qint64 code);
    // The dialog has closed: the waiting call yields the answer. Does nothing when no call waits.
    Q_INVOKABLE void finish();
    // The text that draws a stored iconCode in the icon font (a neutral glyph for unknown codes).
    Q_INVOKABLE QString glyphFor(qint64 iconCode) const;
    // The name of a stored iconCode's icon (what screen readers say); empty for unknown codes.
    Q_INVOKABLE QString nameFor(qint64 iconCode) const;

signals:
    // Show the dialog.
    void openRequested();
    void pendingChanged();
    // The answer of a pick().
    void picked(qint64 code);

private:
    explicit IconPicker(QObject* parent = nullptr);
    Completion<qint64> begin();
    static QCoro::Task<void> relayAnswer();

    std::optional<Completion<qint64>> m_pending;
    qint64 m_answer;
};
