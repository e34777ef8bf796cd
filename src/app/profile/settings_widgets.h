#pragma once
// Pieces the settings screens share: the list row of the settings lists, the bar with a save action, and the running theme and font handed to the
// window after they changed.
#include <QColor>
#include <QString>
#include <QWidget>

#include "app/common/layouts.h"
#include <functional>

class QAbstractButton;
class QLayout;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class TitleBar;

// The column of a settings screen on white, named name: its title bar and body go into it.
QVBoxLayout* settingsColumn(QWidget* screen, const QString& name);

// "Yakin Untuk Menyimpan Data ?"; on "Ya" the question closes and save runs (while screen stands).
void yakinSimpan(QWidget* screen, std::function<void()> save);

// The scrolling body of a settings screen, on white.
QScrollArea* settingsScroll(QWidget* body);

// A row of the settings lists: an icon, the title above its description (at the given sizes), a
// chevron, a divider below; a click, Enter or Space runs onTap. The highlighted row has the theme
// colour as its ground and white text.
QWidget* settingRow(const Context& ctx, const QString& name, const QString& icon, const QString& title,
                    const QString& isi, std::function<void()> onTap, double titleSize, double isiSize,
                    bool highlighted = false);

// An app bar in the theme colour: the white bold title and, at its right end, a white save icon
// ("Simpan Data"), handed back through save.
QWidget* appBarWithSave(const Context& ctx, const QString& title, const QString& saveName, QAbstractButton** save);

// The window takes the running theme colours and font size again, so screens built from now on show
// them.
void applyAppearance(Context& ctx, QWidget* anyWidget);

}  // namespace lumora::app
