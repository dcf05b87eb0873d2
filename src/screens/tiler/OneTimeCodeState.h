#pragma once

#include "domain/notes/OneTimeCode.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>

// The editor's one-time code row: what the notes' "TOTP:" line gives now (the code grouped for
// reading, the seconds it has left), or why that line cannot be read. The code is worked out again
// at every change of second, but only while the row is on screen (`shown`, set by the view): no
// timer runs for a row nobody sees.
class OneTimeCodeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the editor's state")
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString groupedCode READ groupedCode NOTIFY codeChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY codeChanged)
    Q_PROPERTY(int period READ period NOTIFY codeChanged)
    // For screen readers: "123456, 17 seconds left".
    Q_PROPERTY(QString description READ description NOTIFY codeChanged)
    // "This one-time code line cannot be read: …" for an unreadable line.
    Q_PROPERTY(QString unreadableText READ unreadableText NOTIFY statusChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    enum Status { NoLine, Code, Unreadable };
    Q_ENUM(Status)

    explicit OneTimeCodeState(QObject* parent = nullptr);

    // Takes the notes as they stand now.
    void setNotes(const QString& notes);

    Status status() const { return m_status; }
    QString groupedCode() const;
    QString code() const { return m_code; }
    int secondsLeft() const { return m_secondsLeft; }
    int period() const { return m_otp.period(); }
    QString description() const;
    QString unreadableText() const;
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    // The countdown to the next second is running (tests, benchmarks).
    bool ticking() const { return m_tick.isActive(); }

    // The code split into groups for reading: "123 456", "1234 5678"; Steam's five as they are.
    static QString grouped(const QString& code);

signals:
    void statusChanged();
    void codeChanged();
    void shownChanged();

private:
    void update();
    void scheduleTick();

    QString m_line;
    bool m_hasLine = false;
    OneTimeCode m_otp;
    Status m_status = NoLine;
    QString m_code;
    int m_secondsLeft = 0;
    bool m_shown = false;
    QTimer m_tick;
};
