/*
 * Shows a finished report as a table under a coloured title band, on a page of its own. The page
 * builds the band at once and hands headers and rows to the table widget, which shows a progress
 * indicator until the event loop runs again, then builds model, view and column widths. The model
 * owns the rows and remembers the hovered one; the view asks it for texts and colours, and a
 * delegate paints them. Viewport events come back through an event filter that moves the hover and
 * refits the columns. The page opens either over a dialog or on the page stack.
 */
#include "app/reports/set_data_table.h"

#include <QEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/page_card.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {
namespace {

// A line cut with an ellipsis when it is wider than its room.
class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(const QString& text) : full_(text) {
    // A minimum width of 1 and the Ignored policy let the layout make the label narrower than its
    // text; otherwise a long title would push the page wider instead of being cut.
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(text);
  }
  QString fullText() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    // Cuts from full_ and not from text(), which may already be shortened, so the words come back
    // when the label grows.
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
  }

 private:
  QString full_;
};

// The theme-coloured band with its two lower corners rounded.
class Band : public QWidget {
 public:
  explicit Band(QColor color) : color_(color) { setAttribute(Qt::WA_TranslucentBackground); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(cornerPath(rect(), 0, 0, 20, 20), color_);
  }

 private:
  QColor color_;
};

// A cell: its row's ground, its text after a margin, a thin rule under it.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Paints the whole cell without calling the base class, so no selection or focus mark appears.
  // The ground comes from the model's BackgroundRole, which has to hold a QBrush.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    p->save();
    p->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
    p->setPen(QColor(0xe4, 0xe8, 0xee));
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    p->setPen(Qt::black);
    p->setFont(option.font);
    const QRect text = option.rect.adjusted(12, 0, -8, 0);
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    p->restore();
  }
};

constexpr int kSampleRows = 2000;

}  // namespace

ReportTableModel::ReportTableModel(std::vector<std::string> headers, std::vector<reports::Row> rows, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)), rows_(std::move(rows)) {
  // cell() indexes with at(), which throws on a row shorter than the header, so the rows are
  // fitted to the column count before a view can ask for them.
  for (auto& r : rows_) r = reports::fittedRow(r, headers_.size());
}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}
int ReportTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QString ReportTableModel::cell(int row, int column) const {
  return QString::fromStdString(rows_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)));
}

QColor ReportTableModel::tint() { return QColor(9, 195, 241, 25); }

QColor ReportTableModel::background(int row) const {
  // Hover is tested first: odd row 3 turns white under the pointer, while an even row looks the
  // same either way.
  if (row == hovered_ || row % 2 == 0) return Qt::white;
  return tint();
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return cell(index.row(), index.column());
  if (role == Qt::BackgroundRole) {
    // The tint laid on white, as the page shows it.
    const QColor t = background(index.row());
    if (t.alpha() == 255) return QBrush(t);
    // Each channel becomes 255 * (1 - a) + c * a. The tint's alpha of 25 makes a about 0.098, so
    // (9, 195, 241) turns into the opaque (231, 249, 254).
    const double a = t.alphaF();
    return QBrush(QColor(qRound(255 * (1 - a) + t.red() * a), qRound(255 * (1 - a) + t.green() * a),
                         qRound(255 * (1 - a) + t.blue() * a)));
  }
  if (role == Qt::ForegroundRole) return QBrush(Qt::black);
  return {};
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < static_cast<int>(headers_.size()))
    return QString::fromStdString(headers_[static_cast<size_t>(section)]);
  return {};
}

Qt::ItemFlags ReportTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void ReportTableModel::setHovered(int row) {
  // Mouse moves inside one row end here, so repaints are asked for only when the row changes.
  if (row == hovered_) return;
  const int before = hovered_;
  hovered_ = row;
  const int last = columnCount() - 1;
  // The row left and the row entered both change colour, so both are announced; -1 or an index
  // past the end sends no signal.
  if (before >= 0 && before < rowCount()) emit dataChanged(index(before, 0), index(before, last), {Qt::BackgroundRole});
  if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, last), {Qt::BackgroundRole});
}

// The unnamed list of widths is not used: getDataTable measures the texts instead. The rows are
// moved into rows_ and later on into the model.
DataTableShow::DataTableShow(Context& ctx, const std::vector<std::string>& headers, std::vector<reports::Row> rows,
                             const std::vector<std::string>&, QWidget* parent)
    : QWidget(parent), ctx_(ctx), headers_(headers), rows_(std::move(rows)) {
  setObjectName("DataTableShow");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  progress_ = new CircularProgress;
  col->addWidget(progress_, 1, Qt::AlignCenter);
  // The table is built once the page is on screen, so the indicator shows meanwhile.
  QTimer::singleShot(0, this, [this] { getDataTable(); });
}

// Runs once, from the constructor's timer: it gives up progress_ and moves rows_ into the model,
// so a second run would find neither.
void DataTableShow::getDataTable() {
  auto* col = static_cast<QVBoxLayout*>(layout());
  progress_->hide();
  progress_->deleteLater();
  progress_ = nullptr;
  model_ = new ReportTableModel(headers_, std::move(rows_), this);
  rows_.clear();
  table_ = new QTableView;
  table_->setObjectName("reportTable");
  table_->setModel(model_);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without tracking, moves are reported only while a button is held down, and the hover would not
  // follow the pointer.
  table_->setMouseTracking(true);
  table_->viewport()->setMouseTracking(true);
  // A table view gets its mouse events on the viewport, so the filter sits there. It uses model_
  // without a check, which is why the model is created first.
  table_->viewport()->installEventFilter(this);
  table_->verticalHeader()->hide();
  table_->setWordWrap(false);
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  table_->setShowGrid(false);
  table_->setFrameShape(QFrame::NoFrame);
  const double cellSize = ctx_.setting_size.font_kecil, titleSize = ctx_.setting_size.font_sedang;
  table_->setFont(sizedFont(cellSize));
  table_->horizontalHeader()->setFont(sizedFont(titleSize, true));
  table_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(sizedFont(cellSize)).height() + 24);
  table_->setItemDelegate(new CellDelegate(table_));
  table_->setStyleSheet(
      "QTableView { background: white; border: none; }"
      "QHeaderView::section { background: white; color: black; padding: 12px; border: none;"
      " border-bottom: 1px solid #cfd6df; }");
  // Widths by the texts: the titles and a sample of the rows, the last (the total row) included.
  const QFontMetrics cells(sizedFont(cellSize)), titles(sizedFont(titleSize, true));
  natural_.assign(headers_.size(), 0);
  const int n = model_->rowCount();
  for (int c = 0; c < static_cast<int>(headers_.size()); ++c) {
    int w = titles.horizontalAdvance(QString::fromStdString(headers_[static_cast<size_t>(c)]));
    // With 5000 rows, r runs from 0 to 1999, jumps to 4999, then steps to 5000 and ends. The test
    // for n - 1 is what lets the loop leave the last row.
    for (int r = 0; r < n; r = r + 1 < kSampleRows || r == n - 1 ? r + 1 : n - 1)
      w = std::max(w, cells.horizontalAdvance(model_->cell(r, c)));
    // The 32 pixels cover the title's padding of 12 on each side and the delegate's margins of 12
    // and 8.
    natural_[static_cast<size_t>(c)] = w + 32;
  }
  col->addWidget(table_, 1);
  if (n == 0) {
    empty_ = new QLabel(reports::kDataLaporanBelumAda);
    empty_->setObjectName("dataLaporanBelumAda");
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setFont(sizedFont(ctx_.setting_size.font_judul));
    empty_->setStyleSheet("color: grey; background: white; padding: 24px;");
    // Held to the height of its title row, the table leaves the notice directly beneath it; the
    // stretch added last takes the rest of the page.
    table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() + 2);
    col->addWidget(empty_);
    col->addStretch(1);
  }
  fitColumns();
}

void DataTableShow::fitColumns() {
  // Resize events arrive before getDataTable has run, while there is no table to fit.
  if (!table_) return;
  const int room = table_->viewport()->width();
  int sum = 0;
  for (int w : natural_) sum += w;
  // Narrow tables fill the width. A wider one first takes from its widest columns (a long label ends
  // in "…") down to a floor that still shows a figure whole, so the pane shows every column; only what
  // is wider still scrolls sideways.
  std::vector<int> widths = natural_;
  if (sum > room) {
    constexpr int kFloor = 110;
    // The total width with the columns cut to cap, where no column goes below kFloor or below its
    // own natural width if that is smaller.
    auto at = [&](int cap) {
      int total = 0;
      for (int w : natural_) total += std::min(w, std::max(cap, std::min(w, kFloor)));
      return total;
    };
    // Natural widths 400, 200 and 90 in a room of 500 add up to 690. The cap falls from 400 to
    // 210, where 210 + 200 + 90 fits, so only the widest column is cut.
    int cap = *std::max_element(natural_.begin(), natural_.end());
    while (cap > kFloor && at(cap) > room) --cap;
    for (size_t c = 0; c < natural_.size(); ++c) widths[c] = std::min(natural_[c], std::max(cap, std::min(natural_[c], kFloor)));
    sum = 0;
    for (int w : widths) sum += w;
  }
  // Lowering the cap by whole pixels can also leave a little room over, and the factor then
  // spreads it. If the sum is still too wide at the floor, the factor stays 1 and the table
  // scrolls.
  const double factor = sum > 0 && sum < room ? static_cast<double>(room) / sum : 1.0;
  int used = 0;
  for (size_t c = 0; c < widths.size(); ++c) {
    int w = static_cast<int>(widths[c] * factor);
    // Rounding down loses pixels, which the last column takes up: three widths of 100 in a room of
    // 400 become 133, 133 and 134.
    if (c + 1 == widths.size() && factor > 1) w = std::max(w, room - used);
    used += w;
    table_->horizontalHeader()->resizeSection(static_cast<int>(c), w);
  }
}

void DataTableShow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  fitColumns();
}

bool DataTableShow::eventFilter(QObject* o, QEvent* e) {
  if (table_ && o == table_->viewport()) {
    // The viewport also changes width when a vertical scroll bar comes or goes, which this
    // widget's own resizeEvent does not see.
    if (e->type() == QEvent::Resize)
      fitColumns();
    else if (e->type() == QEvent::MouseMove)
      model_->setHovered(table_->rowAt(static_cast<QMouseEvent*>(e)->position().toPoint().y()));
    else if (e->type() == QEvent::Leave)
      model_->setHovered(-1);
  }
  // The event goes on to the view, so scrolling and layout still work. Below the last row rowAt
  // gives -1, which clears the hover just as Leave does.
  return QWidget::eventFilter(o, e);
}

setDataTable::setDataTable(Context& ctx, const reports::ReportTable& t, QWidget* parent) : QWidget(parent) {
  setObjectName("setDataTable");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#setDataTable { background: #f1f7fb; }");
  setFocusPolicy(Qt::StrongFocus);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 30, 0, 30);
  col->setSpacing(0);
  const auto parts = reports::subtitleParts(t.subtitle);
  band_ = new Band(themeColor(ctx));
  band_->setObjectName("reportBand");
  const double unit = ctx.setting_size.tinggi_bar;
  // Two bar units for each subtitle part: three parts with a unit of 24 give a band 144 pixels
  // high.
  band_->setFixedHeight(static_cast<int>(2 * static_cast<double>(parts.size()) * unit));
  auto* row = new QHBoxLayout(band_);
  row->setContentsMargins(12, 0, 20, 0);
  auto* back = new QPushButton;
  back->setObjectName("backButton");
  back->setFlat(true);
  back->setCursor(Qt::PointingHandCursor);
  back->setFixedSize(static_cast<int>(ctx.setting_size.ikon) + 16, static_cast<int>(ctx.setting_size.ikon) + 16);
  back->setStyleSheet("QPushButton { border: none; background: transparent; }"
                      "QPushButton:focus { background: rgba(255,255,255,50); border-radius: 6px; }");
  auto* arrow = new QHBoxLayout(back);
  arrow->setContentsMargins(0, 0, 0, 0);
  arrow->addWidget(shellIcon("arrow_back", static_cast<int>(ctx.setting_size.ikon), Qt::white), 0, Qt::AlignCenter);
  connect(back, &QPushButton::clicked, this, [this] { Finish(this); });
  row->addWidget(back, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addSpacing(10);
  auto* title = new ElidedLabel(QString::fromStdString(t.title));
  title->setObjectName("reportTitle");
  title->setFont(sizedFont(ctx.setting_size.font_sedang, true));
  title->setStyleSheet("color: white; background: transparent;");
  texts->addWidget(title);
  for (size_t i = 0; i < parts.size() && i < 4; ++i) {
    auto* line = new ElidedLabel(QString::fromStdString(parts[i]));
    line->setObjectName("reportSubtitle" + QString::number(i + 1));
    line->setFont(sizedFont(ctx.setting_size.font_kecil));
    line->setStyleSheet("color: white; background: transparent;");
    texts->addWidget(line);
  }
  texts->addStretch(1);
  row->addLayout(texts, 1);
  col->addWidget(band_);
  table_ = new DataTableShow(ctx, t.headers, t.rows, t.widths);
  col->addWidget(table_, 1);
  // Waits for the event loop, so the focus is set after the constructor has returned; with the
  // button as context, the call is dropped if the button is gone by then.
  QTimer::singleShot(0, back, [back] { back->setFocus(); });
}

void setDataTable::keyPressEvent(QKeyEvent* e) {
  // The focused back button does not use Escape itself, so the key travels up to the page and
  // closes it.
  if (e->key() == Qt::Key_Escape) {
    Finish(this);
    return;
  }
  QWidget::keyPressEvent(e);
}

namespace {

// Keeps a dialog card as large as its host: a page above the dialogs.
class FillHost : public QObject {
 public:
  // Being a child of the card, this object is deleted with it, and Qt then drops the event filter
  // from the host.
  FillHost(QWidget* card, QWidget* host) : QObject(card), card_(card) {
    // A page, not a question: a message it brings about shows over it.
    card->setProperty(kToastsOver, true);
    host->installEventFilter(this);
    // The filter reports only later changes of size, so the first fit is made by hand.
    fit(host);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize) fit(static_cast<QWidget*>(o));
    return false;
  }

 private:
  void fit(QWidget* host) {
    card_->setFixedSize(host->size());
    card_->move(0, 0);
  }
  QWidget* card_;
};

}  // namespace

void pushReportPage(QWidget* context, QWidget* page) {
  // The search starts at context itself and climbs its parents. Only when no DialogHost is among
  // them does the page go to Navigate.
  for (QWidget* p = context; p; p = p->parentWidget())
    if (qobject_cast<DialogHost*>(p)) {
      DialogHost* host = dialogHostOf(context);
      new FillHost(page, host);
      host->open(page, true);
      return;
    }
  Navigate(context, page);
}

}  // namespace lumora::app
