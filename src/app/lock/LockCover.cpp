#include "app/lock/LockCover.h"

#include <QQuickWindow>

#include <algorithm>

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
        // Disabled first: whatever still holds one of its controls (an accessibility client's
        // reference) finds it disabled, and the keyboard focus leaves it.
        m_vaultWasEnabled = m_vault->property("enabled").toBool();
        m_vaultWasVisible = m_vault->isVisible();
        m_vault->setEnabled(false);
        m_vault->setVisible(false);
        // Out of the window: its popups lose their window with it, and one asked to open now
        // waits for the window to come back.
        m_vaultParent = m_vault->parentItem();
        m_vault->setParentItem(nullptr);
    }
    takeOverlayChildren();
    // A popup that enters the overlay while the lock is shown is taken out too.
    if (m_overlay)
        m_watch = connect(m_overlay, &QQuickItem::childrenChanged, this, &LockCover::takeOverlayChildren);
    // Strings the screens' scripts made (a typed password among them) stay in the engine's heap
    // until it collects them; collected, their memory is freed, and so zeroed.
    if (QQmlEngine* engine = qmlEngine(this))
        engine->collectGarbage();
}

void LockCover::uncover() {
    disconnect(m_watch);
    if (m_vault) {
        // Back in the window, the vault's popups that are still open (or were asked to open
        // meanwhile) open again in the overlay by themselves.
        if (m_vaultParent)
            m_vault->setParentItem(m_vaultParent);
        m_vault->setEnabled(m_vaultWasEnabled);
        m_vault->setVisible(m_vaultWasVisible);
    }
    m_vaultParent = nullptr;
    giveBackOverlayChildren();
}

void LockCover::restoreFocus() {
    if (m_covered)
        return;
    QPointer<QQuickItem> focus = m_focus;
    m_focus = nullptr;
    if (focus && focus->isVisible() && focus->isEnabled())
        focus->forceActiveFocus(Qt::OtherFocusReason);
}

void LockCover::takeOverlayChildren() {
    if (!m_overlay)
        return;
    const auto children = m_overlay->childItems();
    for (qsizetype i = 0; i < children.size(); ++i) {
        QQuickItem* child = children[i];
        if (belongsToLock(child))
            continue;
        // Where it stood among the overlay's items: the popups stack (and take Escape) in that order.
        QQuickItem* next = i + 1 < children.size() ? children[i + 1] : nullptr;
        const bool known = std::any_of(m_taken.cbegin(), m_taken.cend(),
                                       [child](const Taken& entry) { return entry.item == child; });
        if (!known)
            m_taken.append({child, child->parent(), next});
        setSealed(child->parent(), true);
        child->setVisible(false);
        child->setParentItem(nullptr);
    }
}

void LockCover::giveBackOverlayChildren() {
    const auto taken = m_taken;
    m_taken.clear();
    // The last taken first, so that each goes back before an item that is already back.
    for (auto it = taken.crbegin(); it != taken.crend(); ++it) {
        const Taken& entry = *it;
        // A popup that opened again by itself is back already; one deleted meanwhile is gone.
        if (entry.item && !entry.item->parentItem()) {
            entry.item->setParentItem(m_overlay);
            if (entry.next && entry.next->parentItem() == m_overlay)
                entry.item->stackBefore(entry.next);
            // Shown again only when its popup is still open (or was opened meanwhile): a popup
            // counts as visible only while its item is.
            entry.item->setVisible(true);
            if (!entry.popup || !entry.popup->property("visible").toBool())
                entry.item->setVisible(false);
        }
        // Last: the popup does not tell when its item's visibility changes, so what reads it
        // (its Escape shortcut) reads it again now.
        setSealed(entry.popup, false);
    }
}

void LockCover::setSealed(QObject* popup, bool sealed) {
    // Dialogs that say whether they are sealed (their Escape shortcut stays off meanwhile).
    if (popup && popup->metaObject()->indexOfProperty("sealed") >= 0)
        popup->setProperty("sealed", sealed);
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
