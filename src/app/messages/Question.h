#pragma once

#include "async/Completion.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

class QJSEngine;

// One question to the owner at a time, asked from C++ and shown by the shell's question dialog
// (a dialog entry "dialog:question" on the Navigator's stack while it is open): a text and two
// buttons, the first going on, the second cancelling.
class Question : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool asking READ asking NOTIFY questionChanged)
    Q_PROPERTY(QString text READ text NOTIFY questionChanged)
    Q_PROPERTY(QString acceptText READ acceptText NOTIFY questionChanged)
    Q_PROPERTY(QString rejectText READ rejectText NOTIFY questionChanged)

public:
    static Question* instance();
    static Question* create(QQmlEngine*, QJSEngine*);

    // Asks and answers whether the owner chose `accept`. A question asked while another is open
    // answers the older one false first.
    QCoro::Task<bool> ask(QString text, QString accept, QString reject);
    // The owner's answer (a tap outside or Escape answers false).
    Q_INVOKABLE void answer(bool accepted);

    bool asking() const { return m_asking; }
    QString text() const { return m_text; }
    QString acceptText() const { return m_accept; }
    QString rejectText() const { return m_reject; }

signals:
    void questionChanged();

private:
    explicit Question(QObject* parent = nullptr);
    bool m_asking = false;
    QString m_text;
    QString m_accept;
    QString m_reject;
    Completion<bool> m_answer;
};
