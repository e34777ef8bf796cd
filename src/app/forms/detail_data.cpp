/*
 * Builds a view of one stored row and builds it again once the edit dialog closes. rebuild() is
 * the centre: it empties the outer column, adds a plain or a picture header, then the card from
 * TampilDetail(), which reads the row and turns the table's column definitions into lines. The
 * title comes from the list provider shared through the context, not from the row itself, so
 * onAddData() refreshes that provider before it calls rebuild(). The widget pointers kept as
 * members belong to the latest build only.
 */
#include "app/forms/detail_data.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/common/layouts.h"
#include "app/common/cards.h"
#include "app/common/guard.h"
#include "app/common/image_service.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/forms/crud.h"
#include "app/forms/list_icons.h"
#include "app/forms/json_text.h"
#include "app/router/set_action.h"
#include "common/base64.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "forms/crud_form.h"
#include "forms/option_query.h"
#include "layout/layout_records.h"
#include "net/send_api.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// A stored value as a line shows it: NULL reads "null".
QString shown(const Json& v) { return v.is_null() ? QStringLiteral("null") : QString::fromStdString(forms::valueText(v)); }

// The button is made without a parent; the caller's layout or a later setParent takes ownership.
// The size is the icon's edge, and the style's 6px padding comes on top of it.
QToolButton* actionButton(ListIcon icon, const QString& tip, const QString& name, int size, QColor color) {
  auto* b = new QToolButton;
  b->setObjectName(name);
  b->setToolTip(tip);
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setIcon(listIcon(icon, color, size));
  b->setIconSize(QSize(size, size));
  b->setStyleSheet("QToolButton { border: none; padding: 6px; border-radius: 16px; }"
                   "QToolButton:hover, QToolButton:focus { background: rgba(255,255,255,60); }");
  return b;
}

// The picture behind the title strip, stretched to fill, its lower corners strongly rounded. Below
// the strip it leaves the window's height / 2.75 for the picture to show.
class PictureBlock : public QWidget {
 public:
  // Until the fetch answers, image_ is null and failed_ is false, so a flat colour is painted. A
  // null answer sets failed_, which adds the fallback picture. The QPointer covers an answer that
  // arrives after the block is gone.
  explicit PictureBlock(const QString& address) {
    setObjectName("fotodata");
    QPointer<PictureBlock> self(this);
    ImageService::instance().fetch(QUrl(address), this, [self](const QImage& img) {
      if (!self) return;
      self->image_ = img;
      self->failed_ = img.isNull();
      self->update();
    });
  }
  const QImage& image() const { return image_; }
  void setStrip(QWidget* strip) { strip_ = strip; }

 protected:
  void showEvent(QShowEvent*) override {
    // A block that is its own window has no outer height to measure, so 768 stands in. In a window
    // 1100 high the picture gets 400 below the strip. The height is worked out when the block is
    // shown, not when the window is resized.
    const int h = window() && window() != this ? window()->height() : 768;
    setMinimumHeight((strip_ ? strip_->sizeHint().height() : 0) + static_cast<int>(h / 2.75));
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath path;
    const double r = 40;
    QRectF b = rect();
    path.moveTo(b.topLeft());
    path.lineTo(b.topRight());
    path.lineTo(b.right(), b.bottom() - r);
    // Each lower corner is a curve whose control point is the true corner, starting and ending 40
    // away from it. The clip must be set before the drawing below, or the picture would keep
    // square corners.
    path.quadTo(b.bottomRight(), QPointF(b.right() - r, b.bottom()));
    path.lineTo(b.left() + r, b.bottom());
    path.quadTo(b.bottomLeft(), QPointF(b.left(), b.bottom() - r));
    path.closeSubpath();
    p.setClipPath(path);
    if (image_.isNull()) {
      p.fillRect(b, QColor(0xdd, 0xe2, 0xea));
      if (failed_) {
        // The picture that cannot be had: the shipped one at its own size in the middle.
        QImage fallback(assetPath("assets/images/gambar.png"));
        // The shipped picture is fitted into 120 x 120 with its proportions kept, and its centre
        // is placed 20 below the block's. A 200 x 100 file becomes 120 x 60 and starts 60 left of
        // and 10 above the block's centre.
        QSizeF size = QSizeF(fallback.size()).scaled(QSizeF(120, 120), Qt::KeepAspectRatio);
        p.drawImage(QRectF(b.center() - QPointF(size.width() / 2, size.height() / 2 - 20), size), fallback);
      }
    } else {
      p.drawImage(b, image_);
    }
  }

 private:
  QImage image_;
  bool failed_ = false;
  QWidget* strip_ = nullptr;
};

// The telephone line with its two buttons over its right end; the line keeps the full width, so its
// value stands in the same column as the other lines'.
class TeleponLine : public QWidget {
 public:
  // Only the line is in the layout; the two buttons are plain children placed by resizeEvent().
  // They are parented after the line so that they lie above it and receive the clicks. As the
  // layout does not count them, the minimum height has to allow for the button.
  TeleponLine(QWidget* line, QWidget* wa, QWidget* call) : wa_(wa), call_(call) {
    setObjectName("telepon");
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(line, 0, Qt::AlignVCenter);
    wa->setParent(this);
    call->setParent(this);
    setMinimumHeight(std::max(call->sizeHint().height(), line->sizeHint().height()));
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    const QSize b = call_->sizeHint();
    // With a width of 400 and buttons 36 wide, the call button starts at 354, leaving 10 at the
    // right, and the other at 318, directly beside it. Both take the call button's size and top.
    call_->setGeometry(width() - 10 - b.width(), (height() - b.height()) / 2, b.width(), b.height());
    wa_->setGeometry(call_->x() - b.width(), call_->y(), b.width(), b.height());
  }

 private:
  QWidget* wa_;
  QWidget* call_;
};

}  // namespace

DetailData::DetailData(Context& ctx, const QString& id, const QString& judul, const QString& table,
                       const QString& gambar, const Json& menu, QWidget* parent)
    : QWidget(parent), ctx_(ctx), id_(id), judul_(judul), table_(table), gambar_(gambar), menu_(menu) {
  // The object name is what the style rule selects, and a QWidget subclass paints a style sheet
  // background only with WA_StyledBackground. Strong focus lets the view receive the Escape key.
  setObjectName("DetailData");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#DetailData { background: #f1f4f8; }");
  setFocusPolicy(Qt::StrongFocus);
  // The context is kept by reference and must outlive the view. The id of the open row is
  // published there before the first build.
  ctx_.akun.id_detail = id.toStdString();
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  rebuild();
}

// Reads the label, not the provider: a title changed in the provider appears here only after the
// next rebuild().
QString DetailData::titleText() const { return title_ ? title_->text() : QString(); }

QString DetailData::shownTitle() const {
  // The list holder's title of the row; the title the view was opened with until one is loaded.
  const std::string& t = ctx_.listSqliteProvider().title;
  return t.empty() ? judul_ : QString::fromStdString(t);
}

// The member pointers are reset along with the layout, so a button whose flag is off reads as null
// instead of pointing at a widget of the previous build.
void DetailData::rebuild() {
  clearLayout(column_);
  edit_ = delete_ = nullptr;
  title_ = nullptr;
  auto* scroll = new QScrollArea;
  scroll->setObjectName("detailScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet("QScrollArea#detailScroll { background: transparent; }");
  scroll->viewport()->setAutoFillBackground(false);
  auto* inner = new QWidget;
  inner->setObjectName("detailContent");
  auto* col = new QVBoxLayout(inner);
  col->setContentsMargins(12, 0, 12, 12);
  col->setSpacing(0);
  // The plain header goes into the outer column and stays put while the card scrolls. The picture
  // header goes inside the scroll area and moves with the content, with the side margins removed
  // so that it reaches both edges.
  if (gambar_.isEmpty()) {
    column_->addWidget(header());
  } else {
    col->setContentsMargins(0, 0, 0, 12);
    col->addWidget(fotodata());
  }
  card_ = nullptr;
  guarded(ctx_, "TampilDetail", [&] { card_ = TampilDetail(); });
  // card_ is still null if TampilDetail() did not finish inside guarded(); an empty card then
  // keeps the layout and detailCard() valid.
  if (!card_) card_ = getdiv(new QWidget);
  auto* cardBox = new QWidget;
  auto* cardCol = new QVBoxLayout(cardBox);
  // The card is inset by 12 at the sides either way: from the content's margins without a picture,
  // from this box with one.
  cardCol->setContentsMargins(gambar_.isEmpty() ? 0 : 12, 10, gambar_.isEmpty() ? 0 : 12, 10);
  cardCol->addWidget(card_);
  col->addWidget(cardBox);
  col->addStretch();
  scroll->setWidget(inner);
  column_->addWidget(scroll, 1);
}

QWidget* DetailData::actions(QColor color) {
  auto* box = new QWidget;
  box->setObjectName("detailActions");
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  const int size = static_cast<int>(ctx_.setting_size.ikon);
  QPointer<DetailData> self(this);
  // A button is made only when its flag reads exactly "1"; otherwise edit_ or delete_ keeps the
  // null set by rebuild().
  if (jsonText(menu_, "flag_edit") == "1") {
    edit_ = actionButton(ListIcon::edit, "Edit Data", "editData", size, color);
    connect(edit_, &QAbstractButton::clicked, this, [self] {
      if (self) guarded(self->ctx_, "Edit Data", [&] { self->onAddData(); });
    });
    row->addWidget(edit_);
  }
  if (jsonText(menu_, "flag_delete") == "1") {
    delete_ = actionButton(ListIcon::remove, "Hapus Data", "hapusData", size, color);
    connect(delete_, &QAbstractButton::clicked, this, [self] {
      if (self) guarded(self->ctx_, "Hapus Data", [&] { self->hapusData(); });
    });
    row->addWidget(delete_);
  }
  return box;
}

QLabel* DetailData::titleLabel() {
  title_ = new QLabel(shownTitle());
  title_->setObjectName("detailTitle");
  // Plain text keeps a title that contains markup characters from being rendered as rich text.
  title_->setTextFormat(Qt::PlainText);
  title_->setWordWrap(true);
  title_->setFont(sizedFont(ctx_.setting_size.font_besar, true));
  title_->setStyleSheet("color: white; background: transparent;");
  return title_;
}

QWidget* DetailData::header() {
  auto* bar = new QWidget;
  bar->setObjectName("detailHeader");
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet("#detailHeader { background: " + themeColor(ctx_).name() +
                     "; border-bottom-left-radius: 24px; border-bottom-right-radius: 24px; }");
  bar->setMinimumHeight(static_cast<int>(3 * ctx_.setting_size.tinggi_bar));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(22, 10, 14, 10);
  row->addWidget(titleLabel(), 1);
  row->addWidget(actions(Qt::white));
  return bar;
}

QWidget* DetailData::fotodata() {
  // Host and path are joined as they stand, so a slash needed between them must already be in one
  // of the two.
  auto* block = new PictureBlock(QString::fromStdString(ctx_.options().imageHost) + gambar_);
  auto* col = new QVBoxLayout(block);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* strip = new QWidget;
  strip->setObjectName("fotodataStrip");
  strip->setAttribute(Qt::WA_StyledBackground);
  QColor half = themeColor(ctx_);
  strip->setStyleSheet(QString("#fotodataStrip { background: rgba(%1,%2,%3,128); }")
                           .arg(half.red())
                           .arg(half.green())
                           .arg(half.blue()));
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(22, 10, 14, 10);
  row->addWidget(titleLabel(), 1);
  row->addWidget(actions(Qt::white));
  col->addWidget(strip);
  col->addStretch();
  // The block needs the strip before it is first shown, because showEvent() adds the strip's
  // height to the picture's.
  block->setStrip(strip);
  return block;
}

QWidget* DetailData::Telepon(const QString& label, const QString& number) {
  const int size = static_cast<int>(ctx_.setting_size.ikon);
  auto* wa = actionButton(ListIcon::call, "WhatsApp", "teleponWhatsApp", size, QColor(0x2e, 0x9d, 0x4f));
  auto* call = actionButton(ListIcon::call, "Telephone", "teleponCall", size, Qt::black);
  // The number is captured by value, since the reference passed in ends with this call while the
  // button lives on.
  connect(wa, &QAbstractButton::clicked, this, [number] { openWa(number); });
  connect(call, &QAbstractButton::clicked, this, [number] { openCall(number); });
  return new TeleponLine(TextColom(label, number, ctx_.setting_size.font_kecil), wa, call);
}

QWidget* DetailData::TampilDetail() {
  const std::string table = table_.toStdString();
  // The table name becomes part of the SQL text and so goes through checkIdentifier; the id is
  // passed as a bound value.
  auto rows = db::selectSqlite(ctx_.db(), db::checkIdentifier(table), "*", "where id = ?", "limit 1",
                               {id_.toStdString()});
  auto* column = new QWidget;
  column->setObjectName("detailLines");
  auto* col = new QVBoxLayout(column);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  if (rows.empty()) return getdiv(column);  // a row that is gone shows an empty card
  const Json& row = rows[0];
  auto columns = forms::columnList(ctx_, table);
  if (!columns) return getdiv(column);
  const double size = ctx_.setting_size.font_kecil;
  col->addWidget(Margin(10));
  for (const auto& c : *columns) {
    // A column that is defined but absent from the row counts as NULL, so an ordinary text line
    // shows "null".
    const Json value = row.contains(c.field) ? row[c.field] : Json();
    const QString label = QString::fromStdString(c.label);
    QWidget* line = nullptr;
    // The column name is tested before the kind, so "tlp" gets the buttons whatever kind its
    // definition gives.
    if (c.field == "tlp") {
      line = Telepon(label, shown(value));
    } else if (c.tipe_data == "file") {
    } else if (c.tipe_data == "label") {
      col->addWidget(Margin(10));
      line = TextViewLeft(label, size);
    } else if (c.tipe_data == "relasi") {
      if (c.field != "id_toko") {
        // Stays empty both when no related row matches and when the lookup throws; either way the
        // line asks for a sync. A row found with an empty label still counts as found and shows an
        // empty value.
        std::optional<std::string> related;
        try {
          const std::string rt = db::checkIdentifier(layout::textOf(c.isi.value("tabel_relasi", Json(""))));
          const std::string rl = db::checkIdentifier(layout::textOf(c.isi.value("label", Json(""))));
          const std::string rv = db::checkIdentifier(layout::textOf(c.isi.value("value", Json(""))));
          auto found = db::selectSqlite(ctx_.db(), rt, rl + " AS label", "where " + rv + " = ?", "limit 1",
                                        {value.is_number_integer() ? db::SqlValue(value.get<int64_t>())
                                                                   : db::SqlValue(forms::valueText(value))});
          if (!found.empty()) related = forms::valueText(found[0]["label"]);
        } catch (const std::exception&) {
          // A relation table that is not here yet: the line asks for a sync.
        }
        line = related ? TextColom(label, QString::fromStdString(*related), size)
                       : TextViewLeft("Data " + label + " Tidak Di Temukan, Silahkan Sikronkan Data", size);
      }
    } else if (c.tipe_data == "json") {
      auto* box = new QWidget;
      auto* lines = new QVBoxLayout(box);
      lines->setContentsMargins(0, 0, 0, 0);
      // The heading is added before decoding, so it remains when the value cannot be decoded or
      // holds JSON that is not a list.
      lines->addWidget(TextColom(label, QString(), size));
      try {
        Json list = layout::decodeBase64Json(forms::valueText(value));
        if (list.is_array())
          for (const auto& e : list) lines->addWidget(TextViewLeft(QString::fromStdString(forms::valueText(e)), size));
      } catch (const std::exception&) {
        // Not Base64 of a JSON list: the heading alone.
      }
      line = box;
    } else if (c.tipe_data == "date") {
      line = TextColom(label, QString::fromStdString(UbahDateTime1(forms::valueText(value))), size);
    } else if (c.tipe_data == "number") {
      QString text = shown(value);
      // Only a real JSON number is formatted; digits stored as text appear unchanged and NULL
      // stays "null".
      if (value.is_number()) text = QString::fromStdString(currencyFormatter(value.get<double>()));
      line = TextColom(label, text, size);
    } else {
      line = TextColom(label, shown(value), size);
    }
    // File columns and the id_toko relation leave line null: they show nothing, but the gap below
    // is still added.
    if (line) col->addWidget(line);
    col->addWidget(Margin(10));
  }
  return getdiv(column);
}

// The form slots are reset before the form is generated and again once the dialog closes. An empty
// description opens the dialog with an empty node list instead of being parsed.
void DetailData::onAddData() {
  ctx_.formSlots.setResetdata();
  const std::string nodes = forms::getDataFormCrud(ctx_, table_.toStdString(), "simpan-edit", id_.toStdString());
  QPointer<DetailData> self(this);
  openFormDialog(ctx_, this, "Edit " + judul_, nodes.empty() ? Json::array() : forms::formDescription(nodes), [self] {
    if (!self) return;
    guarded(self->ctx_, "Edit Data closed", [&] {
      self->ctx_.formSlots.setResetdata();
      // The provider is loaded before rebuild() because shownTitle() reads it; in the reverse
      // order the old title would stay on screen. The callback is not told whether anything was
      // saved, so it reloads in both cases.
      self->ctx_.listSqliteProvider().setDataProdukWhere(self->ctx_, self->id_.toStdString());
      self->rebuild();
    });
  });
}

void DetailData::hapusData() { DeleteCrud(ctx_, table_, id_, this); }

void DetailData::keyPressEvent(QKeyEvent* e) {
  // Escape is consumed here and does not travel on to the parent; other keys take the default
  // handling.
  if (e->key() == Qt::Key_Escape) {
    Finish(this);
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace lumora::app
