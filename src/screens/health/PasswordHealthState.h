#pragma once

#include "screens/health/HealthRowModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// The password health screen: one line on how many of the vault's passwords need attention, and a
// row for each tile that does, worst first. The check runs on the database worker, which hands
// back names and reasons only; a tapped row opens its tile in the editor as Home's card does, and
// the check runs again when the editor closes.
class PasswordHealthState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // While a check is under way (the screen shows its progress line).
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // "3 of 240 passwords need attention." ("" until the first check has answered).
    Q_PROPERTY(QString summary READ summary NOTIFY reportChanged)
    Q_PROPERTY(HealthRowModel* rows READ rows CONSTANT)

public:
    explicit PasswordHealthState(QObject* parent = nullptr);

    bool busy() const { return m_running > 0; }
    QString summary() const { return m_summary; }
    HealthRowModel* rows() const { return m_rows; }

    // Screen creation: reads the haptic preference and starts the first check.
    Q_INVOKABLE void initState();
    QCoro::Task<void> loadSettings();
    // Checks the vault again; only the newest check's answer is shown.
    QCoro::Task<void> check();
    // A tap on a row: the impulse, then its tile in the editor (not awaited).
    Q_INVOKABLE void openRow(int row);
    QCoro::Task<void> editTile(qint64 id, QString name);

signals:
    void busyChanged();
    void reportChanged();

private:
    HealthRowModel* m_rows;
    QString m_summary;
    int m_running = 0;
    quint64 m_generation = 0;
    bool m_useHaptic = true;
};
