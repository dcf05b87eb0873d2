#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

// Hides the vault beneath the lock screen without closing anything: the screens (`vault`) and every
// popup open in the window's overlay (dialogs, menus, the drawer) that is not part of the lock
// screen (`keep`) become invisible, so neither the window nor the accessibility tree shows them,
// and they come back as they were, with the keyboard focus where it was, when uncovered.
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
    void hideOverlayChildren();
    // A popup of the lock screen (or the lock screen itself), or something that is no popup.
    bool belongsToLock(QQuickItem* child) const;

    QPointer<QQuickItem> m_vault;
    QPointer<QQuickItem> m_overlay;
    QPointer<QQuickItem> m_keep;
    bool m_covered = false;
    bool m_vaultWasVisible = false;
    QList<QPointer<QQuickItem>> m_hidden;
    QPointer<QQuickItem> m_focus;
    QMetaObject::Connection m_watch;
};
