#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// The application's palette with another window colour: what a system switching between light and
// dark hands the program.
inline QPalette paletteWithWindow(const QColor& window) {
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}
