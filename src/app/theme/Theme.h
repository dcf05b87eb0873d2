#pragma once

#include "color/ColorRoles.h"
#include "color/ColorScheme.h"
#include "platform/colorscheme/ColorSchemeSource.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

class QJSEngine;

// The colours and fonts of every screen: the light theme generated from 0xFF324FB1 or the dark one
// from 0xFF7C2EC5, whichever the owner's choice names (System: whichever the operating system asks
// for), switched live. Every property changes together under the one signal changed().
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    // The owner's choice: follow the system (the default), or always light, or always dark.
    Q_PROPERTY(Choice choice READ choice NOTIFY choiceChanged)
    // One property for each colour role of the scheme in use (primary, onPrimary, surface …).
#define TESSELY_THEME_ROLE_PROPERTY(name, palette, lightTone, darkTone)                                      \
    Q_PROPERTY(QColor name READ name NOTIFY changed)
    TESSELY_COLOR_ROLES(TESSELY_THEME_ROLE_PROPERTY)
#undef TESSELY_THEME_ROLE_PROPERTY
    // Fill colour of every check box, in every state.
    Q_PROPERTY(QColor checkBoxFill READ checkBoxFill NOTIFY changed)
    // Body and display text: onSurface in the light theme, white in the dark one.
    Q_PROPERTY(QColor bodyText READ bodyText NOTIFY changed)
    // The red of destructive choices ("RESET", "DELETE", "Yes"): the scheme's error role.
    Q_PROPERTY(QColor danger READ danger NOTIFY changed)
    // Text and the container of a disabled control: onSurface at 38 % and at 12 %.
    Q_PROPERTY(QColor disabledContent READ disabledContent NOTIFY changed)
    Q_PROPERTY(QColor disabledContainer READ disabledContainer NOTIFY changed)
    // What dims the page under a dialog, the drawer or a menu: the scrim role (black) at 32 %.
    Q_PROPERTY(QColor scrim READ scrim NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily NOTIFY changed)

public:
    enum Choice { System, Light, Dark };
    Q_ENUM(Choice)

    static constexpr QRgb lightSeed = 0xFF324FB1;
    static constexpr QRgb darkSeed = 0xFF7C2EC5;

    static Theme* instance();
    static Theme* create(QQmlEngine*, QJSEngine*);
    ~Theme() override;

    // Follows this source from now on (not owned); nullptr goes back to the platform's own
    // (Services::colorScheme()).
    void setSource(ColorSchemeSource* source);
    ColorSchemeSource* source() const {
        return m_source;
    }
    // The scheme in use.
    const ColorScheme& scheme() const {
        return m_dark ? m_darkScheme : m_lightScheme;
    }

    bool dark() const {
        return m_dark;
    }
    Choice choice() const {
        return m_choice;
    }
    // Applies a choice at once, on every screen.
    void setChoice(Choice choice);
    // The stored form of a choice ("system", "light", "dark") and back; anything else reads as
    // System.
    static QString choiceKey(Choice choice);
    static Choice choiceFromKey(const QString& key);
    // Applies the choice kept in the preferences (before the first frame).
    void applyStoredChoice();
#define TESSELY_THEME_ROLE_GETTER(name, palette, lightTone, darkTone)                                        \
    QColor name() const {                                                                                    \
        return QColor::fromRgba(scheme().name);                                                              \
    }
    TESSELY_COLOR_ROLES(TESSELY_THEME_ROLE_GETTER)
#undef TESSELY_THEME_ROLE_GETTER
    QColor checkBoxFill() const;
    QColor bodyText() const;
    QColor danger() const;
    QColor scrim() const;
    QColor disabledContent() const;
    QColor disabledContainer() const;
    QString fontFamily() const;
    QString iconFontFamily() const;

signals:
    void changed();
    void choiceChanged();

private:
    explicit Theme(QObject* parent = nullptr);
    void follow();

    ColorScheme m_lightScheme;
    ColorScheme m_darkScheme;
    QPointer<ColorSchemeSource> m_source;
    bool m_dark = false;
    Choice m_choice = System;
};
