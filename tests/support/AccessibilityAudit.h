#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class QWindow;

// One node of the accessibility tree as a screen reader meets it.
struct AccessibleNode {
    QString path; // roles and names from the window down, for messages
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QString value;           // QAccessible::Value
    QString text;            // all of it through the text interface, where the node has one
    int characterCount = -1; // through the text interface; -1 without one
    QStringList actions;
    bool shown = false; // the node and every item above it are visible, and it is on screen
    QRect rect;         // where the node says it is (screen coordinates)
    QRect parentRect;   // the extents of the nearest shown node above it that has extents
    QRect clipRect;     // the extents of the nearest item above it that clips what it shows
    bool passwordEdit = false;
    QPointer<QObject> object;
};

// Walks the accessibility tree of a window through QAccessible (the way an assistive technology
// reads it) and finds what a screen reader could not use: controls without a name, and secrets in
// names or descriptions.
class AccessibilityAudit {
public:
    AccessibilityAudit() = delete;

    // Tells every item that the accessibility layer is on (controls publish their roles and names
    // only then). walk() does it first.
    static void activate();
    // Every node below the window, depth first.
    static QList<AccessibleNode> walk(QWindow* window);
    // A control: something a screen reader can press, toggle, type into or move.
    static bool isControl(const AccessibleNode& node);
    // One line per fault; empty when there is none. Faults: a control that is shown and has no
    // name; a shown dialog or panel without a name; a name or description (of any node) that
    // begins or ends with white space; a shown node that lies wholly outside the node
    // above it or outside the item that clips it (a click at its reported place would miss it); any
    // node whose name or description holds one of the secrets; a masked field (or any node other
    // than a text field) whose value or text holds one. A shown password reads like any text field.
    static QStringList faults(const QList<AccessibleNode>& nodes, const QStringList& secrets);
    // The shown nodes with exactly this name.
    static QList<AccessibleNode> named(const QList<AccessibleNode>& nodes, const QString& name);
    static QString roleName(QAccessible::Role role);
    static QString describe(const AccessibleNode& node);
};
