/*
 * Shows the lines of a sale for the return and credit kinds, and lets a return change the status
 * of one line. SaleLinesPage holds the shared work: returns_ decides whether cards can be tapped
 * and whether the header offers a camera scan. Its constructor builds only the frame, and the two
 * derived constructors fill it by calling setListdata() last. The return editor passes its values
 * through form slots 17 to 21, and after a successful save the list is read again.
 */
#include "app/backoffice/produk_masuk_add_return.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/backoffice/backoffice_widgets.h"
#include "app/backoffice/produk_list.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/shell/shell_support.h"
#include "backoffice/kind_config.h"
#include "backoffice/line_operations.h"
#include "backoffice/sale_lines.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
namespace bo = backoffice;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Picks the card that fits the kind of line. The credit case breaks out of the switch to the final
// return, which also catches a value without a case of its own, so the function gives a card for
// any line.
QWidget* rowView(Context& ctx, const bo::SaleLine& l) {
  switch (l.view) {
    case bo::SaleRowView::produk:
      return produk_list::setListView(ctx, l.main, l.item, qs(l.bonus), qs(l.potongan), qs(l.sales));
    case bo::SaleRowView::service:
      return produk_list::setListViewService(ctx, l.main, qs(l.teknisi), qs(l.sales), qs(l.potongan));
    case bo::SaleRowView::rental:
      return produk_list::setListViewRental(ctx, l.main, qs(l.teknisi), qs(l.sales), qs(l.potongan), qs(l.periode),
                                            qs(l.foto));
    case bo::SaleRowView::kredit:
      break;
  }
  return produk_list::setListViewKredit(ctx, l.main);
}

// The return editor's body: the line's name, quantity, price and total, read-only, and its status.
class EditProductReturn : public QWidget {
 public:
  EditProductReturn(Context& ctx, const Json& row, QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName("EditProductReturn");
    auto& fs = ctx.formSlots;
    const char* columns[] = {"nama_transaksi", "jumlah", "harga", "total"};
    for (int slot = 17; slot <= 20; ++slot) {
      // The column index is the slot minus 17, so slot 19 shows columns[2], "harga". The array
      // order and the slot range must change together.
      fs.setEdit(slot)->setText(sales::asText(sales::field(row, columns[slot - 17])));
      fs.setHiddenEdit(slot, true);
    }
    // The slot is filled before the drop-down is built, because the Spinner below takes its
    // starting value from it. The save handler later reads the same slot.
    fs.setSpinnertxt("21", sales::asText(sales::field(row, "status_transaksi")));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 10, 16, 20);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    outer->addLayout(grid);
    const std::pair<int, const char*> fields[] = {
        {17, "Kode Produk / Nama Produk"}, {18, "Jumlah"}, {19, "harga"}, {20, "Total Harga"}};
    for (const auto& [slot, label] : fields) {
      auto* f = new SetEditTex(ctx, fs.setEdit(slot), label, false, slot == 17 ? "varchar" : "number",
                               QString::number(slot));
      f->setObjectName("editField_" + QString::number(slot));
      f->setNameShownOnce();
      // The name fills the first row across three columns. Slots 18, 19 and 20 become columns 0, 1
      // and 2 of the second row, so the price in slot 19 stands in the middle.
      if (slot == 17) grid->addWidget(f, 0, 0, 1, 3);
      else grid->addWidget(f, 1, slot - 18);
    }
    status_ = new Spinner(ctx, optionChoices("Tersimpan_!_Return"), qs(fs.getSpinnertxt("21")), "21",
                          "* Status Transaksi");
    status_->setObjectName("statusReturn");
    outer->addWidget(status_);
    outer->addSpacing(20);
    outer->addStretch();
  }
  QWidget* status() const { return status_; }

 private:
  QWidget* status_ = nullptr;
};

}  // namespace

// Sets up the header and an empty scroll area without loading lines. A derived class has to call
// setListdata() once this constructor has finished, since that method needs area_.
SaleLinesPage::SaleLinesPage(Context& ctx, bo::StockForm form, bool returns, QWidget* parent)
    : QWidget(parent), ctx_(ctx), form_(std::move(form)), returns_(returns) {
  setAttribute(Qt::WA_StyledBackground);
  title_ = qs(bo::titleOf(sales::asText(sales::field(form_.params, "label"))));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  produk_list::HeaderActions actions = produk_list::pageActions(this);
  // A held sale still takes products by camera; the credit page only searches.
  if (returns) {
    QPointer<SaleLinesPage> self(this);
    actions.scan = [self]() -> std::optional<Json> {
      if (!self) return std::nullopt;
      return bo::AddBarcode(self->ctx_, self->form_);
    };
  }
  header_ = produk_list::setHeaderProduk(ctx, form_, std::move(actions));
  col->addWidget(header_);
  area_ = columnScroll(returns ? "returnLines" : "kreditLines");
  area_->setStyleSheet("QScrollArea { background: transparent; }");
  col->addWidget(area_, 1);
}

// The argument is unused: setListdata() reads the search text from slot 11 itself.
void SaleLinesPage::onSearchTextChanged(const QString&) { setListdata(); }

// Reads the lines and rebuilds the list from nothing. The card pointers and the total are dropped
// first, as they belong to the content replaced at the end, so callers must not keep entries
// across a call. With no lines, total_ stays null and the area shows neither a total nor a
// message.
void SaleLinesPage::setListdata() {
  entries_.clear();
  total_ = nullptr;
  auto* content = new QWidget;
  content->setObjectName("saleLinesContent");
  content->setStyleSheet("#saleLinesContent { background: #f2f4f7; }");
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(14, 0, 14, 20);
  col->setSpacing(10);
  col->addSpacing(20);
  bo::SaleLinePage page;
  if (!guarded(ctx_, "setListdata", [&] {
        page = bo::saleLines(ctx_, form_, ctx_.formSlots.EditTextku(11), returns_);
      })) {
    col->addWidget(ErrorLoad(this), 1);
  } else {
    for (const auto& l : page.lines) {
      QWidget* entry = nullptr;
      // Returns get cards that open the editor, with the row copied because page ends with this
      // call. Credit lines get a plain widget in the same layout, so they can be read but not
      // tapped.
      if (returns_) {
        QPointer<SaleLinesPage> self(this);
        const Json main = l.main;
        entry = new TapArea([self, main] {
          if (self) self->editProduct(main);
        });
      } else {
        entry = new QWidget;
      }
      entry->setObjectName("saleLine_" + QString::number(entries_.size()));
      auto* inner = new QVBoxLayout(entry);
      inner->setContentsMargins(2, 2, 2, 2);
      inner->addWidget(rowView(ctx_, l));
      col->addWidget(entry);
      entries_.push_back(entry);
    }
    if (!entries_.empty()) {
      // The amount is page.headerTotal as saleLines() delivers it; nothing is summed from the
      // cards here.
      total_ = new QLabel("Total " + title_ + "= " + rupiahText(page.headerTotal));
      total_->setObjectName("totalLines");
      total_->setAlignment(Qt::AlignCenter);
      // The configured large font size applies unless it is below 12, which is the minimum: a
      // setting of 10 gives 12, and 16 stays 16.
      total_->setFont(sizedFont(std::max(12.0, ctx_.setting_size.font_besar), true));
      total_->setStyleSheet("color: #2979ff;");
      col->addSpacing(6);
      col->addWidget(total_);
    }
  }
  col->addStretch();
  replaceScrollContent(area_, content);
}

ProdukMasukAddReturn::ProdukMasukAddReturn(Context& ctx, bo::StockForm form, QWidget* parent)
    : SaleLinesPage(ctx, std::move(form), true, parent) {
  setObjectName("ProdukMasukAddReturn");
  setStyleSheet("#ProdukMasukAddReturn { background: #f2f4f7; }");
  // Runs here and not in the base constructor, when the header and the scroll area are in place.
  setListdata();
}

// Opens the editor sheet for one sale line. Building the body overwrites slots 17 to 21 with this
// row's values, so whatever another editor left there is lost. If no sheet opens, the method ends
// before anything is connected.
void ProdukMasukAddReturn::editProduct(const Json& row) {
  auto* bar = new SheetBar(ctx_, "Edit " + title());
  auto* save = new BarButton(BarButton::Icon::check, "Simpan Data", Qt::white);
  save->setObjectName("simpanReturn");
  bar->actions()->addWidget(save);
  auto* body = new EditProductReturn(ctx_, row);
  QWidget* sheet = openBackofficeSheet(this, "editReturnSheet", 0.6, bar, columnScroll("editReturnScroll", body));
  if (!sheet) return;
  QPointer<ProdukMasukAddReturn> self(this);
  QPointer<QWidget> held(sheet);
  connect(save, &QAbstractButton::clicked, this, [self, held, row] {
    if (!self) return;
    auto& ctx = self->ctx_;
    bool saved = false;
    guarded(ctx, "EditProdukReturn", [&] {
      // The status is read from slot 21 at the moment of saving, not when the sheet opens, so the
      // user's latest choice counts. The row is the copy captured on opening and still carries the
      // old status.
      saved = bo::EditProdukReturn(ctx, self->form_, row, ctx.formSlots.getSpinnertxt("21"));
    });
    // When the save fails the sheet stays open and the list is not reloaded. On success held is
    // tested separately, since the sheet can disappear independently of the page.
    if (!self || !saved) return;
    self->setListdata();
    if (held) Finish(held);
  });
  // Focus goes to the status because it is the one value to change here; the other fields are
  // read-only.
  body->status()->setFocus();
}

// Passing false for returns gives a page that only lists and searches: no camera scan and no
// tappable cards.
ProdukMasukAddKredit::ProdukMasukAddKredit(Context& ctx, bo::StockForm form, QWidget* parent)
    : SaleLinesPage(ctx, std::move(form), false, parent) {
  setObjectName("ProdukMasukAddKredit");
  setStyleSheet("#ProdukMasukAddKredit { background: #f2f4f7; }");
  setListdata();
}

}  // namespace lumora::app
