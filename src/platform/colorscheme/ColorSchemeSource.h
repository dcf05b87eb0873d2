#pragma once

#include <QObject>

// Where the light/dark choice of the operating system comes from. Theme follows the one it is given;
// tests hand it a fake.
class ColorSchemeSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Whether the system asks for dark colours now.
    virtual bool dark() const = 0;

signals:
    // dark() has a new value.
    void darkChanged();
};
