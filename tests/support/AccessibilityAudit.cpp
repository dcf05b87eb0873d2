/*
 * Flattens a window's accessibility tree into a list and checks that list for what a screen reader
 * user would trip over. The walk goes depth first from the window, recording each node before its
 * children and handing down whether the parent is shown, its rectangle and any clip box that
 * already cuts the branch. The fault check then needs only the list, since every node carries its
 * own path, parent rectangle and clip rectangle. An empty rectangle means "nothing to judge
 * against" throughout.
 */
#include "AccessibilityAudit.h"

#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QWindow>

namespace {

// Roles a screen reader treats as something to operate, whatever actions they list.
bool isControlRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::MenuItem:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Dial:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
        return true;
    default:
        return false;
    }
}

// Where the nearest item above `item` that clips its children is, in screen coordinates; an empty
// rectangle when none does.
QRect clipRectOf(const QQuickItem* item) {
    // Callers pass the result of a cast, so null stands for an accessible object that is not a
    // Quick item; an item without a window has no screen position.
    if (!item || !item->window())
        return {};
    // The search starts at the parent because an item's own clipping cuts its children, not
    // itself. It stops at the first clipping item, so boxes further out are not considered.
    for (const QQuickItem* above = item->parentItem(); above; above = above->parentItem()) {
        if (!above->clip())
            continue;
        const QRectF scene = above->mapRectToScene(above->boundingRect());
        return QRect(item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }
    return {};
}

struct Walker {
    QList<AccessibleNode> nodes;
    QSet<QAccessibleInterface*> seen;

    // `cutBy`: the clip box that cuts the nearest node above this one that shows only in part; the
    // nodes inside such a node are met with it at the box's edge and are not judged by that box.
    void visit(QAccessibleInterface* iface, const QString& parentPath, bool parentShown,
               const QRect& parentRect, const QRect& cutBy, int depth) {
        // The set of seen interfaces ends cycles and keeps a node reachable by two routes from
        // being listed twice; the depth limit bounds the recursion.
        if (!iface || !iface->isValid() || depth > 200 || seen.contains(iface))
            return;
        seen.insert(iface);

        AccessibleNode node;
        node.object = iface->object();
        node.role = iface->role();
        node.name = iface->text(QAccessible::Name);
        node.description = iface->text(QAccessible::Description);
        node.value = iface->text(QAccessible::Value);
        if (QAccessibleTextInterface* text = iface->textInterface()) {
            node.characterCount = text->characterCount();
            node.text = text->text(0, node.characterCount);
        }
        const QAccessible::State state = iface->state();
        node.passwordEdit = state.passwordEdit;
        // Being hidden is inherited: below a hidden node nothing counts as shown. Hidden nodes are
        // still recorded, so their names and texts can be checked too.
        bool shown = parentShown && !state.invisible && !state.offscreen;
        if (auto* item = qobject_cast<QQuickItem*>(iface->object()))
            shown = shown && item->isVisible();
        node.shown = shown;
        node.rect = iface->rect();
        node.parentRect = parentRect;
        node.clipRect = clipRectOf(qobject_cast<QQuickItem*>(iface->object()));
        // Example: a box covers y 0 to 99 and a row covers 90 to 109, so the row is cut. A label
        // in it at 102 to 107 misses the box entirely, yet that is ordinary scrolling, so its clip
        // rectangle is cleared.
        if (!cutBy.isEmpty() && node.clipRect == cutBy)
            node.clipRect = QRect();
        if (QAccessibleActionInterface* actions = iface->actionInterface())
            node.actions = actions->actionNames();
        QString step = AccessibilityAudit::roleName(node.role);
        if (!node.name.isEmpty())
            step += QStringLiteral(" \"%1\"").arg(node.name);
        if (node.object && !node.object->objectName().isEmpty())
            step += QStringLiteral(" #") + node.object->objectName();
        node.path = parentPath.isEmpty() ? step : parentPath + QStringLiteral(" > ") + step;
        nodes << node;

        // A node without an area passes on its parent's rectangle, so its children are measured
        // against the nearest shown ancestor that has one.
        const QRect below = shown && node.rect.isValid() && !node.rect.isEmpty() ? node.rect : parentRect;
        // Worked out again because the copy in the node may have been cleared above.
        const QRect clip = clipRectOf(qobject_cast<QQuickItem*>(iface->object()));
        // Only a partial overlap counts as cut. A node wholly outside its box does not excuse its
        // children from being judged by that box.
        const bool cut = shown && !clip.isEmpty() && clip.intersects(node.rect) && !clip.contains(node.rect);
        const int count = iface->childCount();
        for (int i = 0; i < count; ++i)
            visit(iface->child(i), node.path, shown, below, cut ? clip : cutBy, depth + 1);
    }
};

} // namespace

void AccessibilityAudit::activate() {
    // Without a platform bridge (the offscreen platform) QAccessible::isActive() stays false, so
    // items created from now on never publish their names by themselves; announcing the layer again
    // reaches every item that exists, as a screen reader starting up would.
    QAccessible::setActive(true);
}

QList<AccessibleNode> AccessibilityAudit::walk(QWindow* window) {
    activate();
    Walker walker;
    // The root gets empty rectangles, so it is never reported as outside anything.
    walker.visit(QAccessible::queryAccessibleInterface(window), QString(), window && window->isVisible(),
                 QRect(), QRect(), 0);
    return walker.nodes;
}

bool AccessibilityAudit::isControl(const AccessibleNode& node) {
    if (isControlRole(node.role))
        return true;
    // Anything else that can be pressed, toggled or moved; being able to take the focus alone does
    // not make a container a control.
    for (const QString& action : node.actions)
        if (action != QAccessibleActionInterface::setFocusAction())
            return true;
    return false;
}

QStringList AccessibilityAudit::faults(const QList<AccessibleNode>& nodes, const QStringList& secrets) {
    QStringList found;
    // The secrets themselves stay out of the messages.
    const auto masked = [&secrets](QString text) {
        // Masking runs over the whole description, as the path in it also holds the names of the
        // ancestors. Empty secrets are skipped because replacing an empty string would insert the
        // mask between the characters.
        for (const QString& secret : secrets)
            if (!secret.isEmpty())
                text.replace(secret, QStringLiteral("<password>"));
        return text;
    };
    for (const AccessibleNode& node : nodes) {
        if (node.shown && isControl(node) && node.name.trimmed().isEmpty())
            found << QStringLiteral("unnamed control: ") + masked(describe(node));
        // A screen reader speaks the name as it is: no blank at either end.
        if (node.name != node.name.trimmed())
            found << QStringLiteral("a name with white space at its ends: ") + masked(describe(node));
        if (node.description != node.description.trimmed())
            found << QStringLiteral("a description with white space at its ends: ") + masked(describe(node));
        const bool panel = node.role == QAccessible::Dialog || node.role == QAccessible::Pane;
        if (node.shown && panel && node.name.trimmed().isEmpty())
            found << QStringLiteral("unnamed dialog or panel: ") + masked(describe(node));
        // Only a node sharing no pixel with the box is outside. With a box 50 high at y 0, a node
        // starting at y 49 passes and one starting at y 50 is reported.
        const auto outside = [&node](const QRect& box) {
            return node.shown && !node.rect.isEmpty() && !box.isEmpty() && !box.intersects(node.rect);
        };
        const auto where = [&node](const QRect& box) {
            const auto text = [](const QRect& r) {
                return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
            };
            return QStringLiteral(" at ") + text(node.rect) + QStringLiteral(" outside ") + text(box);
        };
        // The parent is tried first and the clip box only if that passes, so a misplaced node
        // gives one message, not two.
        if (outside(node.parentRect))
            found << QStringLiteral("outside the node above it: ") + masked(describe(node)) +
                         where(node.parentRect);
        else if (outside(node.clipRect))
            found << QStringLiteral("outside the box that clips it: ") + masked(describe(node)) +
                         where(node.clipRect);
        for (const QString& secret : secrets) {
            // Every string contains the empty one, so an empty secret would flag every node.
            if (secret.isEmpty())
                continue;
            if (node.name.contains(secret))
                found << QStringLiteral("a password in the name of: ") + masked(describe(node));
            if (node.description.contains(secret))
                found << QStringLiteral("a password in the description of: ") + masked(describe(node));
            // A plain text field may hold the secret in its value and text, since the user can
            // read it there. Password fields and all other roles may not, and names and
            // descriptions are checked for every role.
            const bool readable = node.role == QAccessible::EditableText && !node.passwordEdit;
            if (!readable && node.value.contains(secret))
                found << QStringLiteral("a password in the value of: ") + masked(describe(node));
            if (!readable && node.text.contains(secret))
                found << QStringLiteral("a password in the text of: ") + masked(describe(node));
        }
    }
    return found;
}

// Matches the exact name among shown nodes only, keeping tree order; several nodes with the same
// name are all returned.
QList<AccessibleNode> AccessibilityAudit::named(const QList<AccessibleNode>& nodes, const QString& name) {
    QList<AccessibleNode> result;
    for (const AccessibleNode& node : nodes)
        if (node.shown && node.name == name)
            result << node;
    return result;
}

QString AccessibilityAudit::roleName(QAccessible::Role role) {
    // The lookup gives null for a number the enum does not name, so such a role appears as its
    // number.
    const char* key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key ? QString::fromLatin1(key) : QStringLiteral("Role(%1)").arg(int(role));
}

// Gives for example: Dialog "Unlock" > Button "Open" #openButton [Press, SetFocus]. Nothing is
// masked here, so a caller that prints it must hide secrets itself, as the fault check does.
QString AccessibilityAudit::describe(const AccessibleNode& node) {
    QString text = node.path;
    if (!node.actions.isEmpty())
        text += QStringLiteral(" [") + node.actions.join(QStringLiteral(", ")) + QLatin1Char(']');
    return text;
}
