#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

// Seals the vault beneath the lock screen without closing anything. The screens (`vault`) are
// disabled and taken out of the window, and so is every popup item in the window's overlay
// (dialogs, menus, the drawer, open or closed) that is not part of the lock screen (`keep`): the
// window does not draw them, no input reaches them, the accessibility tree does not hold them, and
// an accessibility client that kept a reference from before finds every control disabled. A popup
// of the vault asked to open meanwhile has no window to open in (or is taken out again as soon as it
// enters the overlay); it opens when uncovered if it is still wanted then. Everything comes back as
// it was, with the keyboard focus where it was, when uncovered.
class LockCover : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* vault READ vault WRITE setVault NOTIFY vaultChanged)
    Q_PROPERTY(QQuickItem* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
    Q_PROPERTY(QQuickItem* keep READ keep WRITE setKeep NOTIFY keepChanged)
    Q_PROPERTY(bool covered READ covered WRITE setCovered NOTIFY coveredChanged)

public:
    explicit LockCover(QObject* parent = nullptr);

    QQuickItem* vault() const { return m_vault; }
    void setVault(QQuickItem* vault);
    QQuickItem* overlay() const { return m_overlay; }
    void setOverlay(QQuickItem* overlay);
    QQuickItem* keep() const { return m_keep; }
    void setKeep(QQuickItem* keep);
    bool covered() const { return m_covered; }
    void setCovered(bool covered);

    // Gives the keyboard focus back to the item that had it when the cover came (once the lock
    // screen has gone, so that its leaving does not take the focus again).
    Q_INVOKABLE void restoreFocus();

signals:
    void vaultChanged();
    void overlayChanged();
    void keepChanged();
    void coveredChanged();

private:
    void cover();
    void uncover();
    void takeOverlayChildren();
    void giveBackOverlayChildren();
    static void setSealed(QObject* popup, bool sealed);
    // A popup of the lock screen (or the lock screen itself), or something that is no popup.
    bool belongsToLock(QQuickItem* child) const;

    QPointer<QQuickItem> m_vault;
    QPointer<QQuickItem> m_overlay;
    QPointer<QQuickItem> m_keep;
    bool m_covered = false;
    bool m_vaultWasEnabled = true;
    bool m_vaultWasVisible = true;
    QPointer<QQuickItem> m_vaultParent;
    struct Taken {
        QPointer<QQuickItem> item;
        QPointer<QObject> popup;
        QPointer<QQuickItem> next;
    };
    QList<Taken> m_taken;
    QPointer<QQuickItem> m_focus;
    QMetaObject::Connection m_watch;
};
