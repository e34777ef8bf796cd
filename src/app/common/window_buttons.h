#pragma once
#include <QColor>
#include <QWidget>

namespace lumora::app {

// The window's own minimise and close buttons, white on a theme-coloured bar with a rounded lower-left
// corner, for the screens that stand without a title bar (splash, login). Close asks "Yakin Untuk
// Menutup Aplikasi ?" and, on "Ya", closes the window, which ends the application.
QWidget* WindowButtons(QColor color, QWidget* screen);
// Puts the bar against the screen's right edge, top below the top edge.
void placeWindowButtons(QWidget* bar, QWidget* screen, int top);

}  // namespace lumora::app
