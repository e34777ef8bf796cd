#pragma once
// TemaAplikasi: "TEMA APLIKASI": the server's colour themes in a pop-up menu, the chosen one
// previewed as a gradient and a mock header bar, and saved to the appearance row.
#include <QColor>
#include <QWidget>
#include <vector>

#include "profile/appearance.h"

class QAbstractButton;
class QMenu;

namespace lumora {
class Context;
}

namespace lumora::app {

class TemaAplikasi : public QWidget {
  Q_OBJECT
 public:
  explicit TemaAplikasi(Context& ctx, QWidget* parent = nullptr);

  const std::vector<profile::ThemeEntry>& themes() const { return themes_; }
  bool loaded() const { return loaded_; }
  QString chosenKey() const { return QString::fromStdString(chosen_); }
  QColor previewColor1() const { return color1_; }
  QColor previewColor2() const { return color2_; }
  QAbstractButton* simpanButton() const { return simpan_; }
  QAbstractButton* pilihButton() const { return pilih_; }
  // The pop-up menu of the themes (built anew each time it opens), one action per theme.
  QMenu* getDataMenu();
  // A theme chosen from the menu: the preview takes its colours.
  void choose(const QString& key);
  // The save icon: the question, then setSimpanData.
  void setSimpanData();

 signals:
  void themesLoaded();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void getDataThema();
  void redraw();
  Context& ctx_;
  std::vector<profile::ThemeEntry> themes_;
  bool loaded_ = false;
  std::string chosen_;
  QColor color1_, color2_;
  QWidget* preview_ = nullptr;
  QWidget* mockBar_ = nullptr;
  QAbstractButton* simpan_ = nullptr;
  QAbstractButton* pilih_ = nullptr;
};

}  // namespace lumora::app
