#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

class QJSEngine;

// The one application-wide message area: floating snack-bar messages, shown one at a time in the
// order given, over whatever screen is on top.
class Messenger : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString current READ current NOTIFY currentChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    // How long each message shows: 4 s (tests shorten it).
    Q_PROPERTY(int durationMs READ durationMs WRITE setDurationMs NOTIFY durationMsChanged)

public:
    static Messenger* instance();
    static Messenger* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void show(const QString& text);
    // The shown message is done (timed out or dismissed); the next queued one follows.
    Q_INVOKABLE void dismiss();

    QString current() const;
    bool showing() const;
    int durationMs() const { return m_durationMs; }
    void setDurationMs(int ms);
    // Every message shown in this run, oldest first (tests).
    QStringList history() const { return m_history; }
    Q_INVOKABLE void clear();

signals:
    void currentChanged();
    void durationMsChanged();

private:
    explicit Messenger(QObject* parent = nullptr);
    QStringList m_queue;
    QString m_current;
    bool m_showing = false;
    int m_durationMs = 4000;
    QStringList m_history;
};
