/*
 * Offers QML a single object whose role colours are looked up on demand in one of two ColorScheme
 * values. A getter such as primary() names a ColorScheme member, role() reads that member, and
 * scheme() decides by m_dark which of the two it is read from. No role colour is cached, so a
 * change of m_dark changes the answer of all role getters at once. Bindings learn of it only
 * through changed(), which therefore has to follow such a change. The light or dark choice is
 * taken from a ColorSchemeSource, which can be exchanged while the program runs.
 */
#pragma once

#include "ColorScheme.h"
#include "ColorSchemeSource.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <memory>

class QJSEngine;

// The colours and fonts of every screen: the light theme generated from 0xFF324FB1 or the dark one
// from 0xFF7C2EC5, whichever the operating system asks for, switched live. Every property changes
// together under the one signal changed().
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY changed)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor onError READ onError NOTIFY changed)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY changed)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY changed)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY changed)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY changed)
    // Fill colour of every check box, in every state.
    Q_PROPERTY(QColor checkBoxFill READ checkBoxFill NOTIFY changed)
    // Body and display text: onSurface in the light theme, white in the dark one.
    Q_PROPERTY(QColor bodyText READ bodyText NOTIFY changed)
    // The red of destructive choices ("RESET", "DELETE", "Yes").
    Q_PROPERTY(QColor danger READ danger NOTIFY changed)
    // Text and the container of a disabled control: onSurface at 38 % and at 12 %.
    Q_PROPERTY(QColor disabledContent READ disabledContent NOTIFY changed)
    Q_PROPERTY(QColor disabledContainer READ disabledContainer NOTIFY changed)
    // What dims the page under a dialog, the drawer or a menu: the scrim role (black) at 32 %.
    Q_PROPERTY(QColor scrim READ scrim NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily NOTIFY changed)

public:
    // QRgb is laid out as 0xAARRGGBB: here alpha is FF, fully opaque, red 32, green 4F and blue
    // B1. A seed written without the leading FF would have an alpha of zero.
    static constexpr QRgb lightSeed = 0xFF324FB1;
    static constexpr QRgb darkSeed = 0xFF7C2EC5;

    static Theme* instance();
    // The QML engine calls this to obtain the singleton, as the private constructor keeps it from
    // building one itself. The name and the two parameters are fixed by Qt and must stay as they
    // are.
    static Theme* create(QQmlEngine*, QJSEngine*);
    ~Theme() override;

    // Follows this source from now on (not owned); nullptr goes back to the system's own.
    void setSource(ColorSchemeSource* source);
    // Gives null once the source has been destroyed, since m_source is a QPointer, so a caller has
    // to check the result.
    ColorSchemeSource* source() const { return m_source; }
    // The scheme in use.
    const ColorScheme& scheme() const { return m_dark ? m_darkScheme : m_lightScheme; }

    bool dark() const { return m_dark; }
    // With m_dark false this reads m_lightScheme.primary, with m_dark true m_darkScheme.primary;
    // the role getters below work the same way. A new role needs a QRgb member in ColorScheme, a
    // getter here and a property that notifies through changed().
    QColor primary() const { return role(&ColorScheme::primary); }
    QColor onPrimary() const { return role(&ColorScheme::onPrimary); }
    QColor primaryContainer() const { return role(&ColorScheme::primaryContainer); }
    QColor onPrimaryContainer() const { return role(&ColorScheme::onPrimaryContainer); }
    QColor secondary() const { return role(&ColorScheme::secondary); }
    QColor onSecondary() const { return role(&ColorScheme::onSecondary); }
    QColor secondaryContainer() const { return role(&ColorScheme::secondaryContainer); }
    QColor onSecondaryContainer() const { return role(&ColorScheme::onSecondaryContainer); }
    QColor tertiary() const { return role(&ColorScheme::tertiary); }
    QColor onTertiary() const { return role(&ColorScheme::onTertiary); }
    QColor tertiaryContainer() const { return role(&ColorScheme::tertiaryContainer); }
    QColor onTertiaryContainer() const { return role(&ColorScheme::onTertiaryContainer); }
    QColor error() const { return role(&ColorScheme::error); }
    QColor onError() const { return role(&ColorScheme::onError); }
    QColor errorContainer() const { return role(&ColorScheme::errorContainer); }
    QColor onErrorContainer() const { return role(&ColorScheme::onErrorContainer); }
    QColor surface() const { return role(&ColorScheme::surface); }
    QColor onSurface() const { return role(&ColorScheme::onSurface); }
    QColor surfaceVariant() const { return role(&ColorScheme::surfaceVariant); }
    QColor onSurfaceVariant() const { return role(&ColorScheme::onSurfaceVariant); }
    QColor outline() const { return role(&ColorScheme::outline); }
    QColor outlineVariant() const { return role(&ColorScheme::outlineVariant); }
    QColor inverseSurface() const { return role(&ColorScheme::inverseSurface); }
    QColor inverseOnSurface() const { return role(&ColorScheme::inverseOnSurface); }
    QColor inversePrimary() const { return role(&ColorScheme::inversePrimary); }
    QColor surfaceContainerLowest() const { return role(&ColorScheme::surfaceContainerLowest); }
    QColor surfaceContainerLow() const { return role(&ColorScheme::surfaceContainerLow); }
    QColor surfaceContainer() const { return role(&ColorScheme::surfaceContainer); }
    QColor surfaceContainerHigh() const { return role(&ColorScheme::surfaceContainerHigh); }
    QColor surfaceContainerHighest() const { return role(&ColorScheme::surfaceContainerHighest); }
    // From here on the values are not plain role() lookups and have their own definitions; the
    // notes beside the properties above tell what each is for.
    QColor checkBoxFill() const;
    QColor bodyText() const;
    QColor danger() const;
    QColor scrim() const;
    // For comparing with an ARGB value: 38 % of 255 is about 97, and 12 % is about 31.
    QColor disabledContent() const;
    QColor disabledContainer() const;
    QString fontFamily() const;
    QString iconFontFamily() const;

signals:
    // The notify signal of every property here, so a single emission makes QML read again whatever
    // it has bound. Emit it after the new state is in place: directly connected bindings call the
    // getters during the emission and would otherwise pick up the old colours.
    void changed();

private:
    explicit Theme(QObject* parent = nullptr);
    // Takes a pointer to a member, not a colour, so that the choice of scheme is made at the
    // moment of the call. fromRgba() keeps the alpha byte, whereas building a QColor straight from
    // a QRgb would ignore it and give an opaque colour.
    QColor role(QRgb ColorScheme::*member) const { return QColor::fromRgba(scheme().*member); }
    void follow();

    // Both schemes are held side by side, so switching means reading the other one and needs no
    // colours worked out again.
    ColorScheme m_lightScheme;
    ColorScheme m_darkScheme;
    // Owned here and destroyed together with the theme, unlike a source handed to setSource().
    std::unique_ptr<ColorSchemeSource> m_system;
    // Does not keep its source alive: it turns null when that object is destroyed, so test it
    // before use.
    QPointer<ColorSchemeSource> m_source;
    // Light until set otherwise. scheme() and dark() both read this flag, so the colours and the
    // reported mode cannot disagree.
    bool m_dark = false;
};
