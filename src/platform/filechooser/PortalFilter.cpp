/*
 * Builds the portal's file filter from a list of extensions and teaches Qt to carry it over D-Bus.
 * The stream operators define the wire layout, so each pair must write and read the same fields in
 * the same order, and registerTypes must run before a filter is sent.
 */
#include "platform/filechooser/PortalFilter.h"

#include "platform/filechooser/FileDialogBridge.h"

#include <QDBusMetaType>

QList<PortalFilter> PortalFilter::forExtensions(const QStringList& extensions) {
    if (extensions.isEmpty())
        return {};
    PortalFilter filter;
    filter.name = FileDialogBridge::nameFilters(extensions).value(0);
    // All extensions share one filter: {"jpg", "png"} gives the name "Files (*.jpg *.png)" with
    // the rules (0, "*.jpg") and (0, "*.png").
    for (const QString& extension : extensions)
        filter.rules.append({0, QStringLiteral("*.") + extension});
    return {filter};
}

void PortalFilter::registerTypes() {
    // The static initialiser runs once however often this is called. Contained types come first,
    // since an outer type's signature is built from theirs.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalFilterRule>();
        qDBusRegisterMetaType<QList<PortalFilterRule>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    Q_UNUSED(registered);
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilterRule& rule) {
    argument.beginStructure();
    argument << rule.kind << rule.pattern;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilterRule& rule) {
    argument.beginStructure();
    argument >> rule.kind >> rule.pattern;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter) {
    argument.beginStructure();
    argument << filter.name << filter.rules;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter) {
    argument.beginStructure();
    argument >> filter.name >> filter.rules;
    argument.endStructure();
    return argument;
}
