#pragma once
// ProfilEdit: the shop profile edit form, shown in the dialog the profile view opens: owner, e-mail,
// telephone, unit name, address and the four cascaded region lists, then "Simpan". The server is
// asked first; the dialog closes after it said yes.
#include <QPointer>
#include <QWidget>
#include <array>

#include "app/forms/spinner.h"
#include "profile/region_lists.h"

class QPushButton;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetEditTex;

class ProfilEdit : public QWidget {
  Q_OBJECT
 public:
  explicit ProfilEdit(Context& ctx, QWidget* parent = nullptr);

  // The level's drop-down, or null while its list loads.
  Spinner* regionSpinner(profile::Region r) const { return spinners_[static_cast<size_t>(r)]; }
  SetEditTex* field(int slot) const { return fields_.at(static_cast<size_t>(slot - 1)); }
  QPushButton* simpanButton() const { return simpan_; }
  // Whether a level's list is being read now.
  bool loading() const { return loading_ > 0; }

  // SimpanProfil: the checks, the question, then the save.
  void SimpanProfil();

 private:
  // Loads the levels from `from` down, in order, each shown as a progress indicator until its list is
  // there; a later reload drops what an earlier one was still reading.
  void reload(profile::Region from);
  void showLevel(profile::Region r, QWidget* w);

  Context& ctx_;
  std::array<QWidget*, 4> places_{};
  std::array<QPointer<Spinner>, 4> spinners_{};
  std::array<SetEditTex*, 5> fields_{};
  QPushButton* simpan_ = nullptr;
  int generation_ = 0;
  int loading_ = 0;
};

}  // namespace lumora::app
