/*
 * Switches between two colour schemes built once in the constructor. A new choice, a new source or
 * the source's own signal all end in follow(), which alone sets m_dark and emits changed(). The
 * colour getters compute their value from m_dark or the current scheme at each read, so a switch
 * has nothing else to refresh.
 */
#include "app/theme/Theme.h"

#include "app/theme/Fonts.h"
#include "models/preferences/Preferences.h"
#include "platform/services/Services.h"

Theme::Theme(QObject* parent)
    : QObject(parent), m_lightScheme(ColorScheme::fromSeed(lightSeed, false)),
      m_darkScheme(ColorScheme::fromSeed(darkSeed, true)) {
    setSource(nullptr);
}

Theme::~Theme() {
    // The source outlives the theme: it must not call back into it.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
}

Theme* Theme::instance() {
    static Theme* theme = new Theme();
    return theme;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
    Theme* theme = instance();
    // Without this the QML engine would own the object and delete it, leaving instance() with a
    // dangling pointer.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

void Theme::setSource(ColorSchemeSource* source) {
    // Drops the destroyed connection too; otherwise deleting the former source later would throw
    // out the new one.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source ? source : &Services::colorScheme();
    connect(m_source, &ColorSchemeSource::darkChanged, this, &Theme::follow);
    // A source deleted while followed hands back to the platform's own.
    connect(m_source, &QObject::destroyed, this, [this] { setSource(nullptr); });
    follow();
}

void Theme::setChoice(Choice choice) {
    if (choice == m_choice)
        return;
    m_choice = choice;
    // Listeners still read the old colours here. Going from System to Dark on a dark system emits
    // only this signal, as m_dark stays true.
    emit choiceChanged();
    follow();
}

QString Theme::choiceKey(Choice choice) {
    switch (choice) {
    case Light:
        return QStringLiteral("light");
    case Dark:
        return QStringLiteral("dark");
    case System:
        break;
    }
    return QStringLiteral("system");
}

Theme::Choice Theme::choiceFromKey(const QString& key) {
    if (key == QLatin1String("light"))
        return Light;
    if (key == QLatin1String("dark"))
        return Dark;
    return System;
}

void Theme::applyStoredChoice() {
    // A missing preference gives an empty key, which reads as System.
    setChoice(choiceFromKey(Preferences::loadedNow()->getText(Preferences::Theme).value_or(QString())));
}

void Theme::follow() {
    // With System chosen and no source left, the theme is light.
    const bool dark = m_choice == Dark || (m_choice == System && m_source && m_source->dark());
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit changed();
}

QColor Theme::checkBoxFill() const {
    return QColor::fromRgba(m_dark ? 0xFF8B3AD6 : 0xFF4A6DDF);
}

QColor Theme::bodyText() const {
    return m_dark ? QColor(Qt::white) : onSurface();
}

QColor Theme::danger() const {
    // The scheme's own red: readable on the page and on dialogs in both themes.
    return error();
}

QColor Theme::scrim() const {
    QColor scrim(Qt::black);
    scrim.setAlphaF(0.32f);
    return scrim;
}

QColor Theme::disabledContent() const {
    QColor color = onSurface();
    // Only the alpha changes (0.38 is about 97 of 255), so the background shows through.
    color.setAlphaF(0.38f);
    return color;
}

QColor Theme::disabledContainer() const {
    QColor color = onSurface();
    color.setAlphaF(0.12f);
    return color;
}

QString Theme::fontFamily() const {
    return Fonts::family();
}

QString Theme::iconFontFamily() const {
    return Fonts::iconFamily();
}
