/*
 * Lists the lines of one payroll form and opens the sheets that add, change or delete a line.
 * setListdata is the hinge: it reads the lines into lines_, builds one row for each and swaps them
 * into the scroll area, and it runs at construction and again after a successful save or delete. A
 * row keeps only its index, which editGaji looks up in lines_, so rows and lines must be replaced
 * together. Field values travel through the form slots of the context rather than as arguments, so
 * a sheet's slots have to be filled before its save runs.
 */
#include "app/backoffice/gaji_add_karyawan.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/backoffice/backoffice_widgets.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/guard.h"
#include "app/common/html.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/forms/list_icons.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner_costume.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "forms/user_model.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The staff option text: "id-!-word-!-amount-!-name-!-picture" per person, joined by "_!_".
std::string staffOptions(const std::vector<backoffice::StaffChoice>& staff) {
  std::string out;
  for (size_t i = 0; i < staff.size(); ++i) {
    const auto& s = staff[i];
    // The separator goes before every person but the first, so two people give one "_!_" between
    // them, and an empty staff list gives an empty text.
    out += (i ? "_!_" : "") + s.id + "-!-" + s.word + "-!-" + std::to_string(s.amount) + "-!-" + s.name + "-!-" + s.foto;
  }
  return out;
}

// The picker's choices; none when the staff cannot be read.
std::shared_ptr<const forms::ItemSource> staffItems(Context& ctx, const backoffice::GajiForm& gaji) {
  std::string options;
  // The result of guarded is not needed: when the read throws, the assignment never happens and
  // options is still empty.
  guarded(ctx, "pilihStaff", [&] { options = staffOptions(backoffice::pilihStaff(ctx, gaji)); });
  return forms::textItems(options);
}

// A person's picture from the image host, the user picture while it loads and when it fails.
QWidget* staffPicture(Context& ctx, const std::string& path, int side) {
  auto* picture = hostPicture(ctx, qs(path), side, side, true);
  picture->setPlaceholderPicture(":/images/user.png");
  picture->setFailurePicture(":/images/user.png");
  return picture;
}

}  // namespace

namespace gaji {

// The lambda keeps ctx and gaji by reference and runs later, when people are picked, so both must
// outlive this body.
PoProductListAdd::PoProductListAdd(Context& ctx, const backoffice::GajiForm& gaji, QWidget* parent)
    : PickerBody(ctx, "* Pilih " + qs(gaji.judul), staffItems(ctx, gaji),
                 [&ctx, &gaji](const std::string& picked) { return backoffice::tampilPilihStaff(ctx, gaji, picked); },
                 {"PoStaffListAdd", "pilihStaffTitle", "pilihStaff", "staffBelumDipilih", "staffDipilih"}, parent) {}

PoEditGaji::PoEditGaji(Context& ctx, const Json& line, const QString& judul, const std::string& add, QWidget* parent)
    : QWidget(parent) {
  setObjectName("PoEditGaji");
  auto& fs = ctx.formSlots;
  // The slots are filled before the two fields are built on them further down. The total goes in
  // as plain digits, 1250000 for example, and not as the rupiah text the row shows.
  fs.setEdit(17)->setText(sales::asText(sales::field(line, "nama_transaksi")));
  fs.setEdit(18)->setText(std::to_string(sales::asInt(sales::field(line, "total"))));
  fs.setHiddenEdit(17, true);
  // A commission is what the configuration computes; only a salary is typed.
  fs.setHiddenEdit(18, add == backoffice::kKomisi);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(16, 12, 16, 16);
  col->setSpacing(10);
  nama_ = new SetEditTex(ctx, fs.setEdit(17), "Kode / Nama " + judul, false, "varchar", "17");
  nama_->setObjectName("editField_17");
  total_ = new SetEditTex(ctx, fs.setEdit(18), "Total " + judul, false, "number", "18");
  total_->setObjectName("editField_18");
  // Typing stops at 12 characters; lineEdit() is tested first because it answers a pointer.
  if (total_->lineEdit()) total_->lineEdit()->setMaxLength(12);
  col->addWidget(nama_);
  col->addWidget(total_);
  col->addStretch();
}

}  // namespace gaji

// gaji_ is a reference to the caller's form, not a copy, so that form must live as long as this
// widget. judul_ is a converted copy.
GajiAddKaryawan::GajiAddKaryawan(Context& ctx, const backoffice::GajiForm& gaji, QWidget* parent)
    : QWidget(parent), ctx_(ctx), gaji_(gaji), judul_(qs(gaji.judul)) {
  setObjectName("GajiAddKaryawan");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#GajiAddKaryawan { background: #f2f4f7; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  area_ = columnScroll("gajiLines");
  area_->setStyleSheet("QScrollArea { background: transparent; }");
  col->addWidget(area_, 1);
  add_ = new FloatingAddButton(themeColor(ctx), 52, "tambahData", this);
  add_->setToolTip("Tambah Data");
  col->addLayout(addButtonRow(add_));
  connect(add_, &QAbstractButton::clicked, this, [this] {
    // The slot is emptied in this click handler and not in addProduct, so other code that calls
    // addProduct and wants to start without an earlier choice must empty it too.
    ctx_.formSlots.setSpinnertxt(SpinnerCostume::kSlot, "");
    addProduct();
  });
  setListdata();
}

// rows_ and total_ point into the content about to be replaced, so they are dropped first. The new
// content is built on its own and put into the scroll area only when complete.
void GajiAddKaryawan::setListdata() {
  rows_.clear();
  total_ = nullptr;
  auto* content = new QWidget;
  content->setObjectName("gajiLinesContent");
  content->setStyleSheet("#gajiLinesContent { background: #f2f4f7; }");
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(14, 20, 14, 14);
  col->setSpacing(10);
  const auto& sz = ctx_.setting_size;
  if (!guarded(ctx_, "setListdata", [&] { lines_ = backoffice::gajiLines(ctx_, gaji_.form); })) {
    // After a failed read the old lines are dropped as well, so editGaji refuses every index while
    // the error is showing.
    lines_ = Json::array();
    col->addWidget(ErrorLoad(this), 1);
  } else {
    for (size_t i = 0; i < lines_.size(); ++i) {
      const Json& line = lines_[i];
      // The tap handler holds a guarded pointer and the index, not the line, so it opens whatever
      // lines_ holds at that position when tapped.
      QPointer<GajiAddKaryawan> self(this);
      const int index = static_cast<int>(i);
      auto* row = new TapArea([self, index] {
        if (self) self->editGaji(index);
      });
      row->setObjectName("gajiLine_" + QString::number(i));
      row->setCursor(Qt::PointingHandCursor);
      row->setFocusPolicy(Qt::StrongFocus);
      row->setAttribute(Qt::WA_StyledBackground);
      row->setStyleSheet("#" + row->objectName() + " { background: white; border-radius: 12px; }" + "#" +
                         row->objectName() + ":focus { background: #eef4fb; }");
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(12, 10, 12, 10);
      h->setSpacing(12);
      const std::string nama = sales::asText(sales::field(line, "nama_transaksi"));
      std::string foto;
      // Each picture path is looked up under its own guard: a failure for one person leaves that
      // path empty, and the row and those after it are still built.
      guarded(ctx_, "fotoStaff", [&] { foto = backoffice::fotoStaff(ctx_, gaji_.form, nama); });
      // The configured picture size counts only above 44: a setting of 30 gives 44, a setting of
      // 60 gives 60.
      const int side = std::max(44, static_cast<int>(sz.gambar_list));
      h->addWidget(staffPicture(ctx_, foto, side), 0, Qt::AlignVCenter);
      auto* texts = new QVBoxLayout;
      texts->setSpacing(2);
      auto* name = new QLabel(qs(nama));
      name->setObjectName("lineNama");
      name->setTextFormat(Qt::PlainText);
      name->setFont(sizedFont(sz.font_sedang, true));
      auto* amount = new QLabel(qs(gaji_.amountWord) + " " +
                                rupiahText(sales::asDouble(sales::field(line, "total"))));
      amount->setObjectName("lineTotal");
      amount->setTextFormat(Qt::PlainText);
      amount->setFont(sizedFont(sz.font_kecil));
      amount->setStyleSheet("color: #5c6b7f;");
      texts->addWidget(name);
      texts->addWidget(amount);
      h->addLayout(texts, 1);
      const std::string status = sales::asText(sales::field(line, "status_transaksi"));
      if (status == "Draft") {
        auto* draft = new QLabel("Tersimpan " + qs(status));
        draft->setObjectName("lineDraft");
        draft->setFont(sizedFont(sz.font_kecil - 1, true));
        draft->setStyleSheet("color: white; background: #e53935; border-radius: 6px; padding: 2px 6px;");
        h->addWidget(draft, 0, Qt::AlignTop);
      }
      col->addWidget(row);
      rows_.push_back(row);
    }
    // With no rows there is no total, so totalLabel() answers null for an empty list as well as
    // after a failed read.
    if (!rows_.empty()) {
      total_ = new QLabel("Total " + judul_ + "= " + rupiahText(static_cast<double>(backoffice::totalGaji(lines_))));
      total_->setObjectName("totalLines");
      total_->setAlignment(Qt::AlignCenter);
      // The size follows the window's height with a floor of 14: a height of 1160 gives 20, while
      // 600 gives about 10.3 and so 14. It is worked out here only, so a resized window shows it
      // after the next reload.
      total_->setFont(sizedFont(std::max(14.0, window()->height() / 58.0), true));
      total_->setStyleSheet("color: #2979ff;");
      col->addSpacing(6);
      col->addWidget(total_);
    }
  }
  col->addStretch();
  replaceScrollContent(area_, content);
}

QWidget* GajiAddKaryawan::addProduct() {
  QPointer<GajiAddKaryawan> self(this);
  // The first callback tells the sheet whether AddGaji added anything, and stays at false when the
  // call throws. The second rebuilds the list from the stored lines.
  return openPickerSheet(
      ctx_, this, judul_, new gaji::PoProductListAdd(ctx_, gaji_), "pilihStaffScroll", "pilihStaffSheet",
      [self] {
        bool added = false;
        guarded(self->ctx_, "AddGaji", [&] { added = backoffice::AddGaji(self->ctx_, self->gaji_); });
        return added;
      },
      [self] { self->setListdata(); });
}

// Answers null, with nothing opened, for an index outside the current lines.
QWidget* GajiAddKaryawan::editGaji(int index) {
  if (index < 0 || index >= static_cast<int>(lines_.size())) return nullptr;
  // A copy, because the handlers below use the line later, and setListdata may have replaced
  // lines_ by then.
  const Json line = lines_[static_cast<size_t>(index)];
  auto* bar = new SheetBar(ctx_, "Edit " + judul_);
  auto* remove = new BarButton(BarButton::Icon::remove, "Hapus Data", Qt::white);
  remove->setObjectName("hapusLine");
  bar->actions()->addWidget(remove);
  auto* save = new BarButton(BarButton::Icon::check, "Simpan Data", Qt::white);
  save->setObjectName("simpanLine");
  bar->actions()->addWidget(save);
  // Building the body overwrites text slots 17 and 18 with this line's values. The check and the
  // save get no field values as arguments, so what is typed reaches them through the context.
  auto* body = new gaji::PoEditGaji(ctx_, line, judul_, gaji_.form.add);
  auto* scroll = columnScroll("editGajiScroll", body);
  QWidget* sheet = openBackofficeSheet(this, "editGajiSheet", 0.6, bar, scroll);
  if (!sheet) return nullptr;
  QPointer<GajiAddKaryawan> self(this);
  QPointer<QWidget> held(sheet);
  connect(save, &QAbstractButton::clicked, this, [self, held, line] {
    if (!self) return;
    auto& ctx = self->ctx_;
    std::optional<std::string> refusal;
    guarded(ctx, "cekEditGaji", [&] { refusal = backoffice::cekEditGaji(ctx, self->gaji_); });
    // A refusal is a message for the user; the sheet stays open so that the entry can be
    // corrected.
    if (refusal) {
      ctx.ui().toast(*refusal);
      return;
    }
    bool saved = false;
    guarded(ctx, "EditGaji", [&] { saved = backoffice::EditGaji(ctx, self->gaji_, line); });
    // self is tested again in case the tab was destroyed during the call. A save that failed or
    // answered false leaves both the list and the sheet as they were.
    if (!self || !saved) return;
    self->setListdata();
    if (held) Finish(held);
  });
  connect(remove, &QAbstractButton::clicked, this, [self, held, line] {
    if (!self) return;
    bool deleted = false;
    guarded(self->ctx_, "HapusGaji", [&] { deleted = backoffice::HapusGaji(self->ctx_, self->gaji_, line); });
    // Only a confirmed delete reloads the list, shows the message and closes the sheet; otherwise
    // the sheet stays open.
    if (!self || !deleted) return;
    self->setListdata();
    self->ctx_.ui().toast("Data Berhasil Terhapus");
    if (held) Finish(held);
  });
  // A commission's amount cannot be typed, so the focus starts on the save button; for a salary it
  // starts in the amount field.
  if (gaji_.form.add == backoffice::kKomisi) save->setFocus();
  else body->total()->setFocus();
  return sheet;
}

}  // namespace lumora::app
