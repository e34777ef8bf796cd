/*
 * Shows the lines of a stock transaction as tappable cards and opens the sheets that add, edit or
 * delete them. Every change goes through a backoffice call and then setListdata(), which reads the
 * lines again and rebuilds the whole list, so no card is updated in place. Search text travels
 * through form slot 11 instead of a parameter, and the picker and editor also exchange values with
 * the backoffice calls through ctx. bahan() switches the queries, picker and save between products
 * and raw materials. Callbacks hold the page by QPointer because sheets and scans may outlive a
 * rebuild.
 */
#include "app/backoffice/produk_masuk_add_produk.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/backoffice/backoffice_widgets.h"
#include "app/backoffice/po_product_list_add.h"
#include "app/backoffice/produk_list.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/barcode_listener.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/forms/list_icons.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner_costume.h"
#include "app/shell/shell_support.h"
#include "backoffice/bahan_lines.h"
#include "backoffice/kind_config.h"
#include "backoffice/line_operations.h"
#include "backoffice/stock_lines.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

ProdukMasukAddProduk::ProdukMasukAddProduk(Context& ctx, backoffice::StockForm form, QWidget* parent)
    : QWidget(parent), ctx_(ctx), form_(std::move(form)) {
  setObjectName("ProdukMasukAddProduk");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#ProdukMasukAddProduk { background: #f2f4f7; }");
  title_ = qs(backoffice::titleOf(sales::asText(sales::field(form_.params, "label"))));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  QPointer<ProdukMasukAddProduk> self(this);
  produk_list::HeaderActions actions = produk_list::pageActions(this);
  // Raw materials carry no barcode.
  if (!bahan())
    actions.scan = [self]() -> std::optional<Json> {
      if (!self) return std::nullopt;
      return backoffice::AddBarcode(self->ctx_, self->form_);
    };
  header_ = produk_list::setHeaderProduk(ctx, form_, std::move(actions));
  col->addWidget(header_);
  area_ = columnScroll("produkLines");
  area_->setStyleSheet("QScrollArea { background: transparent; }");
  col->addWidget(area_, 1);
  // The add button and the scanner exist only for an editable form, so add_ and wedge_ stay null
  // otherwise. Raw materials get the button but no scanner, matching the missing scan action
  // above.
  if (form_.editable()) {
    add_ = new FloatingAddButton(themeColor(ctx), 52, "tambahData", this);
    add_->setToolTip("Tambah Data");
    col->addLayout(addButtonRow(add_));
    connect(add_, &QAbstractButton::clicked, this, [this] {
      // Clears the picker's slot so that a choice left from an earlier opening is not taken as the
      // new one.
      ctx_.formSlots.setSpinnertxt(SpinnerCostume::kSlot, "");
      addProduct();
    });
    if (!bahan()) {
      wedge_ = new KeyboardWedge(this);
      wedge_->setScannerEnter(true);
      connect(wedge_, &KeyboardWedge::scanned, this, &ProdukMasukAddProduk::onScanned);
    }
  }
  // Comes last because it puts its content into area_, which must exist by then.
  setListdata();
}

void ProdukMasukAddProduk::onScanned(const QString& code) {
  // Only while some of the page is on screen: not behind the form's other tab.
  if (!isVisible() || visibleRegion().isEmpty() || code.isEmpty()) return;
  // Starts as failed, so an error caught by the guard counts as a failed scan and leaves the
  // search text untouched below.
  auto outcome = backoffice::WedgeScan::failed;
  guarded(ctx_, "TambahProdukBarcode",
          [&] { outcome = backoffice::TambahProdukBarcode(ctx_, form_, code.toStdString()); });
  // A scanner typing into the search field leaves its code there: it was a scan, not a search, and the
  // list stays as it was.
  QLineEdit* search = header_->searchField();
  if (outcome != backoffice::WedgeScan::failed && search->text().endsWith(code)) {
    // Only the trailing code is cut off, so a real search typed before it survives: "kopi12345"
    // with the code "12345" loses 5 characters and becomes "kopi". Slot 11 is set as well, because
    // setListdata() reads the slot and not the field.
    search->setText(search->text().chopped(code.size()));
    ctx_.formSlots.setEdit(11)->setText(search->text().toStdString());
  }
  setListdata();
}

// The text argument is ignored, since setListdata() takes the search from slot 11. The slot must
// therefore be up to date before this is called.
void ProdukMasukAddProduk::onSearchTextChanged(const QString&) { setListdata(); }

// Builds a complete new content widget and swaps it into the scroll area at the end. entries_ and
// total_ are reset first because they point into the content being replaced; after a failed load
// they stay empty and null, and ErrorLoad fills the page.
void ProdukMasukAddProduk::setListdata() {
  entries_.clear();
  total_ = nullptr;
  auto* content = new QWidget;
  content->setObjectName("produkLinesContent");
  content->setStyleSheet("#produkLinesContent { background: #f2f4f7; }");
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(14, 0, 14, 14);
  col->setSpacing(10);
  col->addSpacing(20);
  backoffice::LinePage page;
  const std::string search = ctx_.formSlots.EditTextku(11);
  if (!guarded(ctx_, "setListdata", [&] {
        page = bahan() ? backoffice::setListdataBahan(ctx_, form_, search) : backoffice::setListdata(ctx_, form_, search);
      })) {
    col->addWidget(ErrorLoad(this), 1);
  } else {
    for (const auto& e : page.entries) {
      // Copied because page is local to this call, while the tap handler needs the row for as long
      // as the card exists.
      const Json main = e.group.main;
      QPointer<ProdukMasukAddProduk> self(this);
      auto* entry = new TapArea([self, main] {
        if (self) self->editProduct(main);
      });
      entry->setObjectName("produkLine_" + QString::number(entries_.size()));
      auto* inner = new QVBoxLayout(entry);
      inner->setContentsMargins(2, 2, 2, 2);
      inner->addWidget(produk_list::setListViewStok(ctx_, main, e.item, qs(e.group.bonusText()),
                                                     qs(e.group.potonganText())));
      col->addWidget(entry);
      entries_.push_back(entry);
    }
    if (!entries_.empty()) {
      total_ = new QLabel("Total " + title_ + "= " + rupiahText(static_cast<double>(page.total)));
      total_->setObjectName("totalLines");
      total_->setAlignment(Qt::AlignCenter);
      // The font follows the window height but never drops below 14: a height of 1160 gives 20,
      // while 700 would give about 12 and is raised to 14.
      total_->setFont(sizedFont(std::max(14.0, window()->height() / 58.0), true));
      total_->setStyleSheet("color: #2979ff;");
      col->addSpacing(6);
      col->addWidget(total_);
    } else {
      auto* none = new QLabel("Data " + title_ + " Belum Di Tambahkan Atau Tidak Di Temukan");
      none->setObjectName("linesEmpty");
      none->setAlignment(Qt::AlignCenter);
      none->setWordWrap(true);
      none->setFont(sizedFont(ctx_.setting_size.font_sedang, true));
      none->setStyleSheet("color: #8a94a3;");
      col->addSpacing(30);
      col->addWidget(none);
    }
  }
  col->addStretch();
  replaceScrollContent(area_, content);
}

bool ProdukMasukAddProduk::bahan() const { return form_.add == backoffice::kAddBahanMasuk; }

// Loads the choices before building anything, so a failed query returns null and opens no sheet.
// The sheet receives two callbacks: the first adds the chosen item and reports whether that
// worked, the second rebuilds the list.
QWidget* ProdukMasukAddProduk::addProduct() {
  std::shared_ptr<const forms::ItemSource> choices;
  if (!guarded(ctx_, "addProduct", [&] {
        choices = bahan() ? backoffice::pilihBahanItems(ctx_, form_) : backoffice::pilihProdukItems(ctx_, form_);
      }))
    return nullptr;
  QPointer<ProdukMasukAddProduk> self(this);
  // The cast gives both branches of the conditional a common pointer type; two unrelated derived
  // pointers would not compile.
  PickerBody* body = bahan() ? static_cast<PickerBody*>(new produk::PoBahanListAdd(ctx_, std::move(choices), form_.word))
                             : new produk::PoProductListAdd(ctx_, std::move(choices), form_.word);
  return openPickerSheet(
      ctx_, this, title_, body, "pilihProdukScroll",
      "pilihProdukSheet",
      [self] {
        bool added = false;
        guarded(self->ctx_, "TambahProduk", [&] { added = backoffice::TambahProduk(self->ctx_, self->form_); });
        return added;
      },
      [self] { self->setListdata(); });
}

// Returns the opened sheet, or null when the load fails, the product is not found or the sheet
// cannot be opened. The row from the card only identifies the line; the editor is filled from the
// group loaded here, which may be newer than the card.
QWidget* ProdukMasukAddProduk::editProduct(const Json& main) {
  std::optional<backoffice::EditorOpening> opening;
  if (!guarded(ctx_, "editProduct", [&] {
        // A material line stays editable when its material is gone.
        if (bahan()) opening = backoffice::EditorOpening{backoffice::bahanLineNow(ctx_, form_, main), ""};
        else opening = backoffice::editProductOpening(ctx_, form_, main);
      }))
    return nullptr;
  if (!opening) {
    ctx_.ui().toast("Produk Tidak Di Temukan");
    return nullptr;
  }
  const backoffice::LineGroup& group = opening->group;
  auto* bar = new SheetBar(ctx_, "Edit " + title_);
  QAbstractButton* remove = nullptr;
  // Only a line still in "Draft" can be deleted from here; for other states remove stays null and
  // is not connected below.
  if (sales::asText(sales::field(group.main, "status_transaksi")) == "Draft") {
    remove = new BarButton(BarButton::Icon::remove, "Hapus Data", Qt::white);
    remove->setObjectName("hapusLine");
    bar->actions()->addWidget(remove);
  }
  auto* save = new BarButton(BarButton::Icon::check, "Simpan Data", Qt::white);
  save->setObjectName("simpanLine");
  bar->actions()->addWidget(save);
  auto* body = new produk::PoEditProduct(ctx_, group.main, qs(opening->hargaJual),
                                         form_.add, qs(group.bonusText()), qs(group.potonganText()));
  auto* scroll = columnScroll("editProdukScroll", body);
  QWidget* sheet = openBackofficeSheet(this, "editProdukSheet", 0.6, bar, scroll);
  if (!sheet) return nullptr;
  QPointer<ProdukMasukAddProduk> self(this);
  QPointer<QWidget> held(sheet);
  // The handlers need their own copy of the row, because opening ends with this method while the
  // sheet stays open.
  const Json line = group.main;
  connect(save, &QAbstractButton::clicked, this, [self, held, line] {
    if (!self) return;
    auto& ctx = self->ctx_;
    std::optional<std::string> refusal;
    guarded(ctx, "cekEditProduk", [&] { refusal = backoffice::cekEditProduk(ctx, self->form_); });
    // A refusal is a message for the user. It stops before the save and leaves the sheet open with
    // the entered values.
    if (refusal) {
      ctx.ui().toast(*refusal);
      return;
    }
    bool saved = false;
    guarded(ctx, "EditProduk", [&] {
      saved = self->bahan() ? backoffice::EditBahan(ctx, self->form_, line) : backoffice::EditProduk(ctx, self->form_, line);
    });
    // An unsuccessful save also keeps the sheet open. After a successful one the list is rebuilt
    // first, and held is tested because the sheet may already be gone.
    if (!self || !saved) return;
    self->setListdata();
    if (held) Finish(held);
  });
  if (remove)
    connect(remove, &QAbstractButton::clicked, this, [self, held, line] {
      if (!self) return;
      bool deleted = false;
      guarded(self->ctx_, "HapusProduk", [&] { deleted = backoffice::HapusProduk(self->ctx_, self->form_, line); });
      if (!self || !deleted) return;
      self->setListdata();
      if (held) Finish(held);
    });
  if (auto* jumlah = body->field(18)) jumlah->setFocus();
  return sheet;
}

}  // namespace lumora::app
