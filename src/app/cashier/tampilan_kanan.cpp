/*
 * Builds the catalogue pane and keeps three things in step: the search field, form slot 1 and the
 * cart holder's search. Typing goes from the field to the slot and then to the cart, while a
 * change made to the slot elsewhere comes back through a listener that only updates the field and
 * the cart's stored text. The menus write the category or mode into the shared pos state, then ask
 * for a reload or a page switch. refresh() reads that state back and puts the page at
 * pos.right_page into the body.
 */
#include "app/cashier/tampilan_kanan.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/cashier/pos_icons.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/after_frame.h"
#include "app/common/guard.h"
#include "app/common/theme.h"
#include "common/business.h"
#include "common/context.h"
#include "forms/set_text_edit_controller.h"
#include "sales/row_values.h"

namespace lumora::app {

TampilanKanan::TampilanKanan(SetPOSProvider& screen, double barHeight, QWidget* parent)
    : QWidget(parent), screen_(screen), ctx_(screen.context()) {
  setObjectName("tampilanKanan");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(8, 8, 8, 0);
  col->setSpacing(6);

  auto* bar = new RoundedBar(themeColor(ctx_), 15, 15, 15, 15);
  bar->setObjectName("catalogueBar");
  bar->setFixedHeight(static_cast<int>(barHeight));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(14, 10, 10, 10);
  row->setSpacing(6);

  search_ = new QLineEdit;
  search_->setObjectName("posSearch");
  search_->setPlaceholderText("Search");
  search_->setClearButtonEnabled(false);
  // The 36 px of right padding keep typed text from running under the reset button, which is laid
  // out on top of the field.
  search_->setStyleSheet("QLineEdit { background: white; border: none; border-radius: 10px; padding: 6px 36px 6px 12px;"
                         " color: #1f2937; }");
  search_->setFont(sizedFont(std::max(13.0, ctx_.setting_size.font_besar)));
  search_->setMinimumHeight(static_cast<int>(barHeight) - 24);
  clear_ = posIconButton(PosIcon::clear, QColor(0x6b, 0x77, 0x8c), 16, "Reset Pencarian", "posSearchReset");
  // The reset button sits inside the field's right end.
  auto* inside = new QHBoxLayout(search_);
  inside->setContentsMargins(0, 0, 4, 0);
  inside->addStretch();
  inside->addWidget(clear_);
  row->addWidget(search_, 1);
  const int icon = std::max(22, static_cast<int>(ctx_.setting_size.ikon + 6));
  category_ = posIconButton(PosIcon::arrowDown, Qt::white, icon, "Kategori Produk", "posKategori");
  kinds_ = posIconButton(PosIcon::menu, Qt::white, icon, "List Produk", "posListProduk");
  row->addWidget(category_);
  row->addWidget(kinds_);
  col->addWidget(bar);

  body_ = new QWidget;
  body_->setObjectName("catalogueBody");
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  col->addWidget(body_, 1);

  slot_ = ctx_.formSlots.setEdit(1);
  // Filled before textChanged is connected, so restoring an earlier search starts no reload.
  search_->setText(QString::fromStdString(slot_->text()));
  connect(search_, &QLineEdit::textChanged, this, &TampilanKanan::searchChanged);
  // The slot can be emptied elsewhere (the back step clears the form slots): the field follows it,
  // and the next load reads it, as a load would read the slot.
  slotListener_ = slot_->addListener([this] {
    // The pane's own writes to the slot are marked by syncing_; without this return they would be
    // handled as changes from elsewhere.
    if (syncing_) return;
    const QString text = QString::fromStdString(slot_->text());
    if (search_->text() == text) return;
    // With its signals blocked the field can follow the slot without running searchChanged, which
    // would write the slot again and start a search.
    QSignalBlocker block(search_);
    search_->setText(text);
    screen_.cart().searchText = slot_->text();
  });
  connect(clear_, &QToolButton::clicked, this, [this] {
    guarded(ctx_, "Reset Pencarian", [&] {
      // Blocked so that clear() does not also run searchChanged: the slot and the cart are each
      // told once, below.
      QSignalBlocker block(search_);
      search_->clear();
      syncing_ = true;
      slot_->setText("");
      syncing_ = false;
      screen_.cart().onSearchTextChanged(ctx_, "");
    });
  });
  connect(category_, &QToolButton::clicked, this, &TampilanKanan::openCategoryMenu);
  connect(kinds_, &QToolButton::clicked, this, &TampilanKanan::openKindMenu);
  // The search field takes the keyboard when the pane is first shown, unless the page beside it did.
  QTimer::singleShot(0, this, [this] {
    if (!QApplication::focusWidget() || !window()->isAncestorOf(QApplication::focusWidget())) search_->setFocus();
  });
}

// The slot is shared and may outlive the pane, and the listener captures this, so it has to be
// removed here.
TampilanKanan::~TampilanKanan() { slot_->removeListener(slotListener_); }

void TampilanKanan::searchChanged(const QString& text) {
  guarded(ctx_, "onSearchTextChanged", [&] {
    syncing_ = true;
    slot_->setText(text.toStdString());
    syncing_ = false;
    screen_.cart().onSearchTextChanged(ctx_, text.toStdString());
  });
}

// The keys are the ones chooseKind() tests for. Group 2, for example, gets "produk" then
// "service", group 3 gets "menu" then "produk", and group 5 gets its two services without
// "produk".
QList<PosMenuEntry> TampilanKanan::dataPopupMenu() const {
  const int group = setStatusCode(ctx_.pos.tabel_kode);
  auto entry = [](PosIcon icon, const char* text, const char* key) {
    return PosMenuEntry{static_cast<int>(icon), text, key};
  };
  QList<PosMenuEntry> out;
  if (group == 3) out.append(entry(PosIcon::cafe, "Menu Cafe & Resto", "menu"));
  if (group == 5) {
    out.append(entry(PosIcon::folderOpen, "Layanan Rental", "rental"));
    out.append(entry(PosIcon::person, "Layanan Pekerja", "pekerja"));
  } else {
    out.append(entry(PosIcon::produk, "Data Produk", "produk"));
  }
  if (group == 2 || group == 4) out.append(entry(PosIcon::edit, "Layanan Jasa", "service"));
  return out;
}

void TampilanKanan::refresh(bool cartCurrent) {
  auto& pos = ctx_.pos;
  auto& cart = screen_.cart();
  // A cart the holder already follows needs only its totals read again (the step may have set them).
  if (cartCurrent) cart.refreshTotals(ctx_);
  else cart.setDataKeranjang(ctx_);
  const std::string& word = pos.tabel_kode;
  const int group = setStatusCode(word);
  category_->setVisible(!pos.service_mode);
  kinds_->setVisible(word == "elektronik" || word == "otomotif" || word == "klinik" || group == 3 || group == 5);
  const int size = static_cast<int>(screen_.childrenBawah.size());
  // An index out of range is corrected in the shared state itself, not just here: with five pages,
  // 7 or -1 becomes 0.
  if (pos.right_page < 0 || pos.right_page >= size) pos.right_page = 0;
  if (shown_ != pos.right_page || !page_) {
    // Another page in the body starts from its first rows; the same page keeps its own.
    if (page_) {
      // Hidden at once so the layout gives its room to the new page, since the old one is deleted
      // only later.
      page_->hide();
      deleteAfterFrame(page_);
    }
    // childrenBawah holds builders, so each call yields a new widget; adding it to the layout
    // makes body_ its owner.
    page_ = screen_.childrenBawah[pos.right_page]();
    body_->layout()->addWidget(page_);
    shown_ = pos.right_page;
  }
}

void TampilanKanan::openCategoryMenu() {
  guarded(ctx_, "Kategori Produk", [&] {
    // Read as stored when the menu opens: a page switch never pays for them.
    auto& cart = screen_.cart();
    if (ctx_.pos.menu_mode) cart.getDataKategoriProdukMenu(ctx_);
    else cart.getDataKategoriProduk(ctx_);
    const auto& rows = ctx_.pos.menu_mode ? cart.listKategoriMenu : cart.listKategoriProduk;
    QList<PosMenuEntry> entries{{-1, "Semua", "Semua"}};
    for (const auto& r : rows) {
      // The stored name serves as both label and key, so chooseCategory() receives it exactly as
      // the row holds it.
      const QString name = QString::fromStdString(sales::asText(sales::field(r, "nama_kategori_produk")));
      entries.append({-1, name, name});
    }
    menu_ = popupMenu(category_, "kategoriMenu", entries, [this](const QString& name) { chooseCategory(name); });
  });
}

void TampilanKanan::chooseCategory(const QString& name) {
  guarded(ctx_, "Kategori Produk", [&] {
    // Set before the call below, which is handed only the search text and not the category.
    ctx_.pos.category = name.toStdString();
    // The search text stays and still narrows the reload.
    screen_.cart().onSearchTextChanged(ctx_, slot_->text());
  });
}

void TampilanKanan::openKindMenu() {
  menu_ = popupMenu(kinds_, "listProdukMenu", dataPopupMenu(), [this](const QString& key) { chooseKind(key); });
}

void TampilanKanan::chooseKind(const QString& key) {
  auto& pos = ctx_.pos;
  // Stays -1 for a key that matches no branch, and then neither the modes nor the page change.
  int page = -1;
  if (key == "produk") {
    pos.service_mode = pos.menu_mode = false;
    page = 0;
  } else if (key == "service") {
    pos.service_mode = true;
    page = 1;
  } else if (key == "menu") {
    pos.service_mode = false;
    pos.menu_mode = true;
    page = 2;
  } else if (key == "rental" || key == "pekerja") {
    pos.service_mode = true;
    pos.menu_mode = false;
    page = key == "rental" ? 3 : 4;
  }
  // The modes are set by now, so a refresh that follows the switch shows or hides the category
  // button to match.
  if (page >= 0) screen_.rightSwitch()(page);
}

}  // namespace lumora::app
