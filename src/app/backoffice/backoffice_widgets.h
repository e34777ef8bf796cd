#pragma once
// Pieces the back-office form, its lines pages and their sheets share: the white icon buttons of their
// bars, the sheet's bar and the sheet itself.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/common/painted_button.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QTabBar;

namespace lumora {
class Context;
}

namespace lumora::app {

// A round button with one icon drawn by the program: the back arrow, the save check, the delete bin.
class BarButton : public PaintedButton {
 public:
  enum class Icon { back, check, remove };
  BarButton(Icon icon, const QString& tooltip, QColor color, int side = 40, QWidget* parent = nullptr);
  Icon icon() const { return icon_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  // Enter presses it, as Space does.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Icon icon_;
  QColor color_;
};

// A bar in the theme colour with rounded lower corners: the bold white title and, at its right, the
// buttons added to actions().
class SheetBar : public QWidget {
  Q_OBJECT
 public:
  SheetBar(Context& ctx, const QString& title, QWidget* parent = nullptr);
  QHBoxLayout* actions() const { return actions_; }
  QString title() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor color_;
  QLabel* title_;
  QHBoxLayout* actions_;
};

// The header area of a back-office form in the theme colour, its lower corners round.
class FormHeaderArea : public QWidget {
 public:
  explicit FormHeaderArea(QColor color, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor color_;
};

class SetEditTex;

// The header of a back-office form: the back arrow, the title, the delete action (when asked for) and the
// save action on the theme colour, and under them the code (text slot 1) and the name (text slot 2) side by
// side on white.
struct FormHeader {
  QWidget* area = nullptr;
  BarButton* back = nullptr;
  BarButton* remove = nullptr;  // null without a delete action
  BarButton* save = nullptr;
  SetEditTex* kode = nullptr;
  SetEditTex* nama = nullptr;
};
FormHeader formHeader(Context& ctx, const QString& title, const QString& titleName, bool withDelete,
                      const QString& namaLabel);

// The tab bar of a back-office form: the tabs stretched across, the chosen one in the theme colour.
QTabBar* formTabBar(Context& ctx, const QString& name);

// A frameless scroll area named name that scrolls up and down only, its content sized to its width;
// body (when given) is its content.
QScrollArea* columnScroll(const QString& name, QWidget* body = nullptr);

// Puts content in area in place of what it showed; the old content goes once the event that led here is
// over (it may come from one of its rows).
void replaceScrollContent(QScrollArea* area, QWidget* content);

// Opens a modal bottom sheet of share of the window's height holding the bar and the body, named
// name; a click above it or Escape closes it. Null when context is in no window with dialogs.
QWidget* openBackofficeSheet(QWidget* context, const QString& name, double share, SheetBar* bar, QWidget* body);

// A back-office form's save: the check's refusal shown as a toast; otherwise "Yakin Untuk Menyimpan
// Data ?", and on "Ya" the question closes and save runs, only while the form still stands.
void askToSave(Context& ctx, QWidget* form, const char* checkStep,
               const std::function<std::optional<std::string>()>& check, std::function<void()> save);

}  // namespace lumora::app
