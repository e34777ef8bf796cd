#pragma once
#include <QWidget>
#include <any>
#include <nlohmann/json.hpp>

namespace lumora {
class Context;
}

namespace lumora::app {

// A clearly labelled page for a screen that is not part of this build yet. It keeps what the
// router handed over, so the screen that replaces it gets the same.
class PlaceholderPage : public QWidget {
  Q_OBJECT
 public:
  PlaceholderPage(const QString& actionWord, const QString& title, QWidget* parent = nullptr);
  // With a title bar (close button) so the user can leave the page again.
  PlaceholderPage(const Context& ctx, const QString& actionWord, const QString& screen, const QString& title,
                  QWidget* parent = nullptr);
  QString actionWord() const { return action_; }
  // The name of the screen that will stand here ("Transaksi", "HomePage", ...).
  QString screen() const { return screen_; }
  QString title() const { return title_; }

  // What the router handed to the screen.
  nlohmann::ordered_json isi;
  std::any data;

 protected:
  void showEvent(QShowEvent* e) override;
  // Escape leaves the page, as its close button does.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void build(QWidget* bar);
  QString action_, screen_, title_;
};

}  // namespace lumora::app
