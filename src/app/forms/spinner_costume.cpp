/*
 * Shows a one-line field that opens a searchable tick list in a dialog and keeps the picks made
 * there. The dialog ticks a copy of the picks, so only "OK" hands them back, through confirm().
 * The model and its delegate read that same copy by pointer, which lets one changed row repaint
 * without refilling the list. A search replaces just the positions shown; ticks on rows it hides
 * stay in the copy. Either the caller's callback receives the result, or the joined keys go into
 * the control's form slot.
 */
#include "app/forms/spinner_costume.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/image_service.h"
#include "app/common/theme.h"
#include "common/context.h"

namespace lumora::app {
namespace {

// The small round badge in the theme colour before the field's text.
class Badge : public QWidget {
 public:
  // Fixed at 14 by 14, so the row's layout cannot stretch the badge when the field grows.
  explicit Badge(QColor c) : color_(c) { setFixedSize(14, 14); }

 protected:
  // The disc is inset by one pixel on each side, 12 wide in the 14 wide widget, which keeps its
  // smoothed edge from being cut off.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
  }

 private:
  QColor color_;
};

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Walks the picks one by one, so the cost of a row grows with the number of picks and not with the
// size of the catalogue. What counts as the same item is left to isEqual.
bool pickedIn(const std::vector<forms::UserModel>& picked, const forms::UserModel& r) {
  return std::any_of(picked.begin(), picked.end(), [&](const auto& p) { return p.isEqual(r); });
}

// In pixels. The painted box is 2 smaller on each side, so a 60 high row has a 56 high box, 12
// more than the picture needs.
constexpr int kRowHeight = 60;
constexpr int kPicture = 44;

}  // namespace

// The rows the list shows: positions into the owner's items, with the pending picks.
class ItemListModel : public QAbstractListModel {
 public:
  // pending is borrowed, not copied: it must outlive the model, and whoever changes it has to call
  // changed() for the row to repaint.
  ItemListModel(std::shared_ptr<const forms::ItemSource> items, const std::vector<forms::UserModel>* pending,
                QObject* parent)
      : QAbstractListModel(parent), items_(std::move(items)), pending_(pending) {}

  // The reset makes the view drop its current row and every index it held, so the caller has to
  // choose a current row again.
  void setShown(std::vector<size_t> shown) {
    beginResetModel();
    shown_ = std::move(shown);
    endResetModel();
  }
  // Builds the record on demand from the position stored for the row. The row is not checked here
  // and must lie within rowCount().
  forms::UserModel record(int row) const { return items_->record(shown_[static_cast<size_t>(row)]); }
  bool checked(int row) const { return pickedIn(*pending_, record(row)); }
  const std::vector<forms::UserModel>& pending() const { return *pending_; }
  void changed(int row) { emit dataChanged(index(row), index(row)); }

  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat list: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
  }
  QVariant data(const QModelIndex& i, int role) const override {
    if (!i.isValid() || i.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
      const auto r = record(i.row());
      return qs(r.judul + " " + r.item);
    }
    if (role == Qt::ToolTipRole) return qs(record(i.row()).isi);
    // Only reports the state. flags() leaves out the user-checkable flag, so ticking goes through
    // the dialog's toggleShown() and not through setData().
    if (role == Qt::CheckStateRole) return checked(i.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

 private:
  std::shared_ptr<const forms::ItemSource> items_;
  const std::vector<forms::UserModel>* pending_;
  std::vector<size_t> shown_;
};

namespace {

// Paints one row: the check box, the picture from the image host, the name and the price line. Only
// rows in view are painted, and only their pictures are fetched.
class ItemDelegate : public QStyledItemDelegate {
 public:
  // The view becomes the parent, so the delegate goes when the view does; the fetch callback in
  // picture() counts on that.
  ItemDelegate(Context& ctx, ItemListModel* model, QListView* view)
      : QStyledItemDelegate(view), ctx_(ctx), model_(model), view_(view), theme_(themeColor(ctx)) {
    placeholder_ = QImage(":/images/gambar.png");
  }

  // The same height for each row, as the view's uniform item sizes require.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), kRowHeight};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const forms::UserModel r = model_->record(index.row());
    // Tests the record already read above; model_->checked() would read it from the source a
    // second time.
    const bool on = pickedIn(model_->pending(), r);
    const QRect box = option.rect.adjusted(2, 2, -2, -2);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(box), 5, 5);
    QColor light = theme_;
    // 28 of 255 is about 11 percent, so the theme colour only tints the row and the dark text
    // stays readable.
    light.setAlpha(28);
    if (on) {
      p->fillPath(ground, light);
      p->setPen(QPen(theme_, 1));
      p->drawPath(ground);
    } else if (option.state & QStyle::State_MouseOver) {
      p->fillPath(ground, QColor(0xf4, 0xf6, 0xf9));
    }
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(QColor(0x0f, 0x2e, 0x48), 1.5));
      p->drawPath(ground);
    }
    // The check box.
    const QRect check(box.left() + 10, box.center().y() - 9, 18, 18);
    p->setPen(QPen(on ? theme_ : QColor(0x6b, 0x77, 0x8c), 2));
    p->setBrush(on ? theme_ : Qt::white);
    p->drawRoundedRect(check, 3, 3);
    if (on) {
      p->setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p->drawPolyline(QPolygonF{QPointF(check.left() + 4, check.center().y()),
                                QPointF(check.left() + 7.5, check.bottom() - 4.5),
                                QPointF(check.right() - 3.5, check.top() + 4.5)});
    }
    // The picture, clipped to a circle.
    const QRect pic(check.right() + 12, box.center().y() - kPicture / 2, kPicture, kPicture);
    QPainterPath circle;
    circle.addEllipse(QRectF(pic));
    p->setClipPath(circle);
    const QImage img = picture(r.image);
    // A null image means that the fetch is still under way; the grey disc holds the place until
    // the repaint.
    if (img.isNull()) p->fillRect(pic, QColor(0xe6, 0xea, 0xf0));
    else p->drawImage(pic, img.scaled(pic.size() * view_->devicePixelRatioF(), Qt::KeepAspectRatioByExpanding,
                                      Qt::SmoothTransformation));
    // Without this the circle would also clip the text drawn next.
    p->setClipping(false);
    // The name over the price line.
    const QRect texts(pic.right() + 10, box.top() + 6, box.right() - pic.right() - 16, box.height() - 12);
    p->setPen(QColor(0x1f, 0x2d, 0x3d));
    p->setFont(sizedFont(ctx_.setting_size.font_sedang));
    const QFontMetrics title(p->font());
    p->drawText(QRect(texts.left(), texts.top(), texts.width(), texts.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                title.elidedText(qs(r.judul + " " + r.item), Qt::ElideRight, texts.width()));
    p->setPen(QColor(0x5f, 0x6b, 0x7a));
    p->setFont(sizedFont(ctx_.setting_size.font_kecil));
    p->drawText(QRect(texts.left(), texts.center().y(), texts.width(), texts.height() / 2),
                Qt::AlignLeft | Qt::AlignVCenter, qs(r.isi));
    p->restore();
  }

 private:
  // The picture when it is at hand; a fetch is started once for a row that comes into view.
  QImage picture(const std::string& path) const {
    // There are three results: the placeholder for a row without a path or with a failed fetch,
    // the cached picture, or a null image while the answer is awaited.
    if (path.empty()) return placeholder_;
    const QUrl url(QString::fromStdString(ctx_.options().imageHost) + qs(path));
    if (failed_.count(url.toString())) return placeholder_;
    QImage img = ImageService::instance().cached(url);
    if (!img.isNull()) return img;
    // insert() reports true only for an address not seen before, so the many repaints while
    // scrolling do not start the same fetch again.
    if (asked_.insert(url.toString()).second) {
      QPointer<QListView> view(view_);
      auto* self = const_cast<ItemDelegate*>(this);
      ImageService::instance().fetch(url, view_, [self, view, url](const QImage& got) {
        // The delegate is a child of the view, so a live view also means that self is still valid.
        // This test has to come before self is used.
        if (!view) return;
        if (got.isNull()) self->failed_.insert(url.toString());
        // The repaint leads back into picture(), where an address that has just failed now gives
        // the placeholder.
        view->viewport()->update();
      });
    }
    return {};
  }

  Context& ctx_;
  ItemListModel* model_;
  QListView* view_;
  QColor theme_;
  QImage placeholder_;
  // Full addresses, not rows, so they hold across searches. Mutable because painting is const.
  mutable std::set<QString> asked_, failed_;
};

}  // namespace

// Parses the text into a source once. The two unnamed texts are accepted but not used.
SpinnerCostume::SpinnerCostume(Context& ctx, const QString& data, const QString& value, const QString&,
                               const QString&, PickAction onChanged, QWidget* parent)
    : QWidget(parent), ctx_(ctx), items_(forms::textItems(data.toStdString())), value_(value),
      onChanged_(std::move(onChanged)) {
  build();
}

SpinnerCostume::SpinnerCostume(Context& ctx, std::shared_ptr<const forms::ItemSource> items, const QString& value,
                               PickAction onChanged, QWidget* parent)
    : QWidget(parent), ctx_(ctx), items_(std::move(items)), value_(value), onChanged_(std::move(onChanged)) {
  build();
}

// Both constructors end here, after items_ and value_ are set, since the picks are looked up from
// them.
void SpinnerCostume::build() {
  setObjectName("SpinnerCostume");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  setCursor(Qt::PointingHandCursor);
  // Lets the field take focus by Tab and by click; without focus keyPressEvent() would not be
  // reached.
  setFocusPolicy(Qt::StrongFocus);
  // Only an empty slot takes the starting value; text already in it is kept.
  if (ctx_.formSlots.getSpinnertxt(kSlot).empty()) ctx_.formSlots.setSpinnertxt(kSlot, value_.toStdString());
  picked_ = forms::pickedByKeys(*items_, value_.toStdString());
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(14);
  row->addWidget(new Badge(themeColor(ctx_)));
  text_ = new QLabel;
  text_->setObjectName("spinnerCostumeText");
  text_->setFont(sizedFont(ctx_.setting_size.font_sedang));
  row->addWidget(text_, 1);
  redraw();
}

QString SpinnerCostume::fieldText() const { return text_->text(); }

void SpinnerCostume::redraw() {
  text_->setText(picked_.empty() ? QStringLiteral("No Item Selected")
                                 : QStringLiteral("Item Selected (%1 Item)").arg(picked_.size()));
}

// Returns positions and not records, so a search in a large catalogue does not have to copy the
// matches.
std::vector<size_t> SpinnerCostume::getData(const QString& search) const {
  return forms::searchSource(*items_, search.toStdString());
}

// With a callback, value_ and the slot are left alone and storing is the callback's job. Without
// one, picks with the keys 7 and 12 are stored as "7_!_12". The field's count is renewed in both
// cases.
void SpinnerCostume::confirm(const std::vector<forms::UserModel>& picked) {
  picked_ = picked;
  if (onChanged_) {
    guarded(ctx_, "item picker", [&] { onChanged_(picked); });
  } else {
    value_ = qs(forms::pickedKeys(picked));
    ctx_.formSlots.setSpinnertxt(kSlot, value_.toStdString());
  }
  redraw();
}

SpinnerCostumeDialog* SpinnerCostume::open() {
  DialogHost* host = dialogHostOf(this);
  if (!host) return nullptr;
  // The dialog gets its own copy of the picks, so closing it without "OK" leaves picked_ as it
  // was.
  auto* dialog = new SpinnerCostumeDialog(ctx_, this, picked_);
  host->open(dialog, true);
  dialog->searchBox()->setFocus();
  return dialog;
}

// Opens on release and only inside the field, so a press can be called off by dragging away.
void SpinnerCostume::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) open();
}

void SpinnerCostume::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    open();
    return;
  }
  QWidget::keyPressEvent(e);
}

// pending_ is a member and is filled before the body runs, so the address given to the model stays
// valid for the dialog's life. Without an owner the list is built over an empty source.
SpinnerCostumeDialog::SpinnerCostumeDialog(Context& ctx, SpinnerCostume* owner, std::vector<forms::UserModel> pending)
    : ctx_(ctx), owner_(owner), pending_(std::move(pending)) {
  setObjectName("spinnerCostumeDialog");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#spinnerCostumeDialog { background: white; border-radius: 8px; }");
  setFixedWidth(500);
  setMaximumHeight(600);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(12, 12, 12, 8);
  col->setSpacing(8);
  search_ = new QLineEdit;
  search_->setObjectName("itemSearch");
  search_->setPlaceholderText("Search");
  search_->setFont(sizedFont(ctx.setting_size.font_sedang));
  search_->setClearButtonEnabled(true);
  search_->setStyleSheet("QLineEdit { border: 1px solid #c7ccd4; border-radius: 8px; padding: 6px 8px; }");
  col->addWidget(search_);
  list_ = new QListView;
  list_->setObjectName("itemList");
  // Lets the view measure one row in place of all, which matters with tens of thousands of items.
  list_->setUniformItemSizes(true);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setMouseTracking(true);
  // Ticks live in pending_, not in the view's selection. The current row still moves with the
  // arrow keys.
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setMinimumHeight(kRowHeight * 4);
  model_ = new ItemListModel(owner ? owner->items() : forms::textItems(""), &pending_, this);
  list_->setModel(model_);
  list_->setItemDelegate(new ItemDelegate(ctx, model_, list_));
  // The list has the focus while its rows are walked, so its key presses are caught here before it
  // handles them.
  list_->installEventFilter(this);
  col->addWidget(list_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  ok_ = new QPushButton("OK");
  ok_->setObjectName("itemOk");
  ok_->setCursor(Qt::PointingHandCursor);
  ok_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                                    " padding: 8px 24px; font-weight: bold; }")
                         .arg(themeColor(ctx).name()));
  bottom->addWidget(ok_);
  col->addLayout(bottom);
  connect(search_, &QLineEdit::textChanged, this, &SpinnerCostumeDialog::fill);
  connect(list_, &QListView::clicked, this, [this](const QModelIndex& i) { toggleShown(i.row()); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    // Both values are copied to locals first, because closing may destroy the dialog and its
    // members. After popDialog() only the locals may be used.
    auto picked = pending_;
    QPointer<SpinnerCostume> owner = owner_;
    popDialog(this);
    if (owner) owner->confirm(picked);
  });
  // The search box starts empty and has sent no change, so the first filling is asked for here.
  fill("");
}

int SpinnerCostumeDialog::shownCount() const { return model_->rowCount(); }

bool SpinnerCostumeDialog::isShownChecked(int row) const {
  return row >= 0 && row < model_->rowCount() && model_->checked(row);
}

// Unlike isShownChecked(), this does not check the row: it must be from 0 to shownCount() - 1.
forms::UserModel SpinnerCostumeDialog::shownRecord(int row) const { return model_->record(row); }

// An empty list has no current index and gives row -1, which is ignored here. Otherwise the record
// gets the opposite of its present state, and only that row is told to repaint.
void SpinnerCostumeDialog::toggleShown(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  forms::togglePicked(pending_, model_->record(row), !model_->checked(row));
  model_->changed(row);
}

// The first match becomes current, because the reset has cleared the current row and Space or
// Enter needs one to act on. pending_ is not touched.
void SpinnerCostumeDialog::fill(const QString& search) {
  model_->setShown(owner_ ? owner_->getData(search) : std::vector<size_t>{});
  if (model_->rowCount() > 0) list_->setCurrentIndex(model_->index(0));
}

bool SpinnerCostumeDialog::eventFilter(QObject* o, QEvent* e) {
  // Space or Enter ticks the current row of the list.
  if (o == list_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
      toggleShown(list_->currentIndex().row());
      // Handled, so the list does not act on the key as well.
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

// Receives the keys that the focused child leaves unhandled. Escape closes without confirm(), so
// the ticks are dropped. The first arrow press in the search box only moves the focus.
void SpinnerCostumeDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    popDialog(this);
    return;
  }
  // The arrows move from the search box into the list.
  if ((e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && search_->hasFocus()) {
    list_->setFocus();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace lumora::app
