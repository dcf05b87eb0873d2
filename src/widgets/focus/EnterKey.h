#pragma once

#include <QObject>
#include <QQmlEngine>

// Enter and Return on a focused control, as an attached handler written once:
//
//     EnterKey.onPressed: control.clicked()
//
// A press (not its auto-repeats) of Return or Enter (and of Space where `space` is set, for items
// that are no buttons) emits pressed(); the key is taken either way, so it reaches nothing else.
// Qt's buttons take only Space themselves; this makes Enter and Return act like it.
class EnterKey : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached: EnterKey.onPressed")
    QML_ATTACHED(EnterKey)
    // Space presses too.
    Q_PROPERTY(bool space READ space WRITE setSpace NOTIFY spaceChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit EnterKey(QObject* parent = nullptr);
    static EnterKey* qmlAttachedProperties(QObject* object);

    bool space() const { return m_space; }
    void setSpace(bool space);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Whether a key event is one this handler takes.
    bool takes(int key) const;

signals:
    void pressed();
    void spaceChanged();
    void enabledChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_space = false;
    bool m_enabled = true;
};
