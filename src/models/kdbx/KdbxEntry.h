#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One entry of a KeePass file as read (outside the recycle bin, without its history): its group's
// own name (empty in the root group), the standard fields, the one-time-code setting (the `otp`
// attribute, or one made from KeePassXC's legacy "TOTP Seed"/"TOTP Settings"), the other custom
// fields in file order and the tags.
struct KdbxEntry {
    QString group;
    QString title;
    QString username;
    QString password;
    QString url;
    QString notes;
    QString otp;
    QList<QPair<QString, QString>> fields;
    QStringList tags;
};
