#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One rule of a portal file filter: kind 0 is a glob pattern ("*.csv"), 1 a MIME type.
struct PortalFilterRule {
    uint kind = 0;
    QString pattern;
};

// One filter of the desktop portal's file chooser as it travels over D-Bus, (sa(us)): the name the
// chooser shows and its rules.
struct PortalFilter {
    QString name;
    QList<PortalFilterRule> rules;

    // The filter for files with one of these extensions, named as Tessely's own dialog names it
    // ("CSV files (*.csv)"); no filter at all for an empty list (every file is offered).
    static QList<PortalFilter> forExtensions(const QStringList& extensions);
    // Makes the types known to Qt's D-Bus marshalling; called before the first use.
    static void registerTypes();
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilterRule& rule);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilterRule& rule);
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter);

Q_DECLARE_METATYPE(PortalFilterRule)
Q_DECLARE_METATYPE(PortalFilter)
