#pragma once
// The payroll form of one salary, allowance or commission record: the code and the name in the header,
// the tab "* Informasi" (payment kind, date within the record's period, status) and the lines tab.
#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>

#include "backoffice/payroll.h"

class QAbstractButton;
class QStackedWidget;
class QTabBar;

namespace lumora {
class Context;
}

namespace lumora::app {

class Datetime;
class GajiAddKaryawan;
class SetEditTex;

class Gaji : public QWidget {
  Q_OBJECT
 public:
  // params: the entry's kind configuration; row: the stored header, none for a new record.
  Gaji(Context& ctx, nlohmann::ordered_json params, std::optional<nlohmann::ordered_json> row, QWidget* parent = nullptr);

  const backoffice::GajiForm& gaji() const { return gaji_; }
  QString judul() const;
  QString title() const;
  QTabBar* tabBar() const { return tabs_; }
  QWidget* page(int index) const;
  GajiAddKaryawan* lines() const { return lines_; }
  SetEditTex* kodeField() const { return kode_; }
  SetEditTex* namaField() const { return nama_; }
  Datetime* dateField() const { return date_; }
  QAbstractButton* saveButton() const { return save_; }
  QAbstractButton* deleteButton() const { return delete_; }
  QAbstractButton* backButton() const { return back_; }

  // The back arrow and Escape: a new record asks before its lines are deleted; a stored one closes.
  void onBack();
  // SimpanDataGaji: the checks, the question, the save and the close.
  void onSave();
  // deleteDataTransaksi: the question, the delete and the close.
  void onDelete();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QWidget* TampilanSearch();
  QWidget* InformasiAddGaji();
  void refreshList(bool whole);

  Context& ctx_;
  backoffice::GajiForm gaji_;
  SetEditTex* kode_ = nullptr;
  SetEditTex* nama_ = nullptr;
  Datetime* date_ = nullptr;
  QAbstractButton* back_ = nullptr;
  QAbstractButton* save_ = nullptr;
  QAbstractButton* delete_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  GajiAddKaryawan* lines_ = nullptr;
};

}  // namespace lumora::app
