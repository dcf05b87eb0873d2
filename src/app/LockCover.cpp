#include "app/LockCover.h"

#include <QQuickWindow>

LockCover::LockCover(QObject* parent) : QObject(parent) {}

void LockCover::setVault(QQuickItem* vault) {
    if (vault == m_vault)
        return;
    m_vault = vault;
    emit vaultChanged();
}

void LockCover::setOverlay(QQuickItem* overlay) {
    if (overlay == m_overlay)
        return;
    m_overlay = overlay;
    emit overlayChanged();
}

void LockCover::setKeep(QQuickItem* keep) {
    if (keep == m_keep)
        return;
    m_keep = keep;
    emit keepChanged();
}

void LockCover::setCovered(bool covered) {
    if (covered == m_covered)
        return;
    m_covered = covered;
    if (m_covered)
        cover();
    else
        uncover();
    emit coveredChanged();
}

void LockCover::cover() {
    QQuickItem* anyItem = m_vault ? m_vault.data() : m_overlay.data();
    QQuickWindow* window = anyItem ? anyItem->window() : nullptr;
    m_focus = window ? window->activeFocusItem() : nullptr;
    if (m_vault) {
        m_vaultWasVisible = m_vault->isVisible();
        m_vault->setVisible(false);
    }
    hideOverlayChildren();
    // A popup of the vault that opens while the lock is shown stays hidden too.
    if (m_overlay)
        m_watch = connect(m_overlay, &QQuickItem::childrenChanged, this, &LockCover::hideOverlayChildren);
}

void LockCover::uncover() {
    disconnect(m_watch);
    if (m_vault && m_vaultWasVisible)
        m_vault->setVisible(true);
    const auto hidden = m_hidden;
    m_hidden.clear();
    for (const QPointer<QQuickItem>& item : hidden) {
        // A popup that closed meanwhile has left the overlay and stays closed.
        if (item && item->parentItem() == m_overlay)
            item->setVisible(true);
    }
}

void LockCover::restoreFocus() {
    if (m_covered)
        return;
    QPointer<QQuickItem> focus = m_focus;
    m_focus = nullptr;
    if (focus && focus->isVisible() && focus->isEnabled())
        focus->forceActiveFocus(Qt::OtherFocusReason);
}

void LockCover::hideOverlayChildren() {
    if (!m_overlay)
        return;
    const auto children = m_overlay->childItems();
    for (QQuickItem* child : children) {
        if (!child->isVisible() || belongsToLock(child))
            continue;
        child->setVisible(false);
        m_hidden << child;
    }
}

bool LockCover::belongsToLock(QQuickItem* child) const {
    if (child == m_keep)
        return true;
    // A popup's item is owned by the popup, whose "parent" is the item it was opened from.
    QObject* popup = child->parent();
    if (!popup || !popup->inherits("QQuickPopup"))
        return true; // a popup's dimmer: not accessible, and under the opaque lock screen
    auto* opener = popup->property("parent").value<QQuickItem*>();
    return m_keep && opener && (opener == m_keep || m_keep->isAncestorOf(opener));
}
