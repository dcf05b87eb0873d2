#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// Marks a text field that holds a secret, as an attached property written once:
//
//     TextField { SecretText.secret: true }
//
// A secret never reaches the X11 primary selection, shown or masked. Qt's text input publishes a
// mouse selection there on the button's release (any program can read it, and it stays after the
// window closes); here every input event reaches the field through this filter, and whatever the
// field published meanwhile is taken back before the event loop runs again, so no other program
// can ever ask for it: the selection the program held before comes back, or, when another program
// held it, it is left empty. Selecting, and copying through the field's menu, work as before.
class SecretText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached: SecretText.secret")
    QML_ATTACHED(SecretText)
    Q_PROPERTY(bool secret READ secret WRITE setSecret NOTIFY secretChanged)

public:
    explicit SecretText(QObject* parent = nullptr);
    static SecretText* qmlAttachedProperties(QObject* object);

    bool secret() const { return m_secret; }
    void setSecret(bool secret);

signals:
    void secretChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_secret = false;
    // The filter is delivering an event to the field itself.
    bool m_delivering = false;
};
