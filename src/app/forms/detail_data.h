#pragma once
// DetailData: one row of a server-defined table: its title, one label-value line per column of the
// table's definition (rendered by the column's kind), call and chat buttons for the "tlp" column, and
// by the menu entry's flags "Edit Data" (the generated edit form in a dialog) and "Hapus Data". A row
// with a picture shows it as the header.
#include <QString>
#include <QWidget>
#include <nlohmann/json.hpp>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class DetailData : public QWidget {
  Q_OBJECT
 public:
  DetailData(Context& ctx, const QString& id, const QString& judul, const QString& table, const QString& gambar,
             const nlohmann::ordered_json& menu, QWidget* parent = nullptr);

  QString id() const { return id_; }
  // The actions shown (null when the menu entry's flag hides them).
  QAbstractButton* editButton() const { return edit_; }
  QAbstractButton* deleteButton() const { return delete_; }
  // The title shown now (the list holder's title of the row).
  QString titleText() const;
  QWidget* detailCard() const { return card_; }

  // "Edit Data": the edit form of the row in a dialog; the view reads the row again when it closes.
  void onAddData();
  void hapusData();
  // Builds the view again from the stored row.
  void rebuild();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QWidget* header();   // the plain header (no picture)
  QWidget* fotodata();  // the picture header
  QWidget* TampilDetail();
  QWidget* Telepon(const QString& label, const QString& number);
  QWidget* actions(QColor color);
  QString shownTitle() const;
  QLabel* titleLabel();  // the title in white, bold, title font

  Context& ctx_;
  QString id_, judul_, table_, gambar_;
  nlohmann::ordered_json menu_;
  QVBoxLayout* column_ = nullptr;
  QLabel* title_ = nullptr;
  QAbstractButton* edit_ = nullptr;
  QAbstractButton* delete_ = nullptr;
  QWidget* card_ = nullptr;
};

}  // namespace lumora::app
