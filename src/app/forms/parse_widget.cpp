#include "app/forms/parse_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <limits>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "common/money.h"
#include "app/common/buttons.h"
#include "app/common/cards.h"
#include "app/common/header.h"
#include "app/common/html.h"
#include "app/common/images.h"
#include "app/common/modules.h"
#include "app/common/text_view.h"
#include "app/forms/add_image.h"
#include "app/forms/check_box.h"
#include "app/forms/datetime.h"
#include "app/forms/rating_star.h"
#include "app/forms/scan_barcode.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/forms/spinner_jenjang.h"
#include "app/router/set_action.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/json_parse.h"
#include "forms/option_query.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

const Json& member(const Json& node, const char* key) {
  auto it = node.find(key);
  if (it == node.end()) throw LayoutError(std::string("a node lacks \"") + key + "\"");
  return *it;
}

QString text(const Json& node, const char* key) {
  const Json& v = member(node, key);
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number_integer()) return QString::number(v.get<int64_t>());
  throw LayoutError(std::string("\"") + key + "\" of a node is not a text");
}

QString optionalText(const Json& node, const char* key) { return node.contains(key) ? text(node, key) : QString(); }

double number(const Json& node, const char* key) {
  const Json& v = member(node, key);
  if (!v.is_number()) throw LayoutError(std::string("\"") + key + "\" of a node is not a number");
  return v.get<double>();
}

int size(const Json& node, const char* key) {
  double v = number(node, key);
  if (!(v >= 0 && v <= 4000)) throw LayoutError(std::string("\"") + key + "\" of a node is no size");
  return static_cast<int>(v + 0.5);
}

const Json& nodes(const Json& node, const char* key) {
  const Json& v = member(node, key);
  if (!v.is_array()) throw LayoutError(std::string("\"") + key + "\" of a node is not a list");
  return v;
}

QString base64Html(const Json& node) {
  auto decoded = QByteArray::fromBase64Encoding(text(node, "value").toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) throw LayoutError("the HTML of a node is not Base64");
  return QString::fromUtf8(*decoded);
}

// Labels are sized by the window that shows the screen: its height / 54.
int windowHeight(QWidget* context) {
  int height = 0;
  if (context && context->window()->isVisible()) height = context->window()->height();
  if (!height)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !(w->windowFlags() & Qt::Popup)) height = std::max(height, w->height());
  return height ? height : 768;
}

double labelSize(QWidget* context) { return windowHeight(context) / 54.0; }

QWidget* spacer() { return Margin(0); }

// The scrolling list of a "ListView" node. One inside another element takes the whole height of its
// children, as the list around it does the scrolling.
QWidget* notFoundView();

// The scrolling list of a "ListView" node. One inside another element takes the whole height of its
// children, as the list around it does the scrolling. A list builds what fills the window at once and
// the rest in short turns of the event loop, so a long form opens within a frame and the window keeps
// answering; a node that fails later puts the message in place of the list.
class ListViewArea : public QScrollArea {
 public:
  ListViewArea(bool nested, QWidget* parent) : QScrollArea(parent), nested_(nested) {
    if (nested_) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  QSize sizeHint() const override {
    QSize content = widget() ? widget()->sizeHint() : QSize();
    int f = 2 * frameWidth();
    return {content.width() + f, content.height() + f};
  }
  QSize minimumSizeHint() const override {
    if (!nested_) return QScrollArea::minimumSizeHint();
    QSize hint = sizeHint();
    return {widget() ? widget()->minimumSizeHint().width() : 0, hint.height()};
  }

  using BuildOne = std::function<void(const Json& node, QBoxLayout* into)>;
  // Builds items[next...] later, into layout.
  void continueLater(Json items, size_t next, QBoxLayout* layout, BuildOne build) {
    rest_ = std::move(items);
    next_ = next;
    layout_ = layout;
    build_ = std::move(build);
    QTimer::singleShot(0, this, [this] { step(std::chrono::milliseconds(8)); });
  }
  bool complete() const { return !build_; }
  // Builds everything still left, now.
  void finish() { step(std::chrono::milliseconds::max()); }

 private:
  void step(std::chrono::milliseconds budget) {
    if (!build_) return;
    QElapsedTimer clock;
    clock.start();
    try {
      while (next_ < rest_.size()) {
        build_(rest_[next_++], layout_);
        if (budget != std::chrono::milliseconds::max() && clock.elapsed() >= budget.count()) {
          QTimer::singleShot(0, this, [this] { step(std::chrono::milliseconds(8)); });
          return;
        }
      }
      layout_->addStretch();
    } catch (const std::exception&) {
      setWidget(notFoundView());  // the whole description fails, as when it fails at once
    }
    build_ = nullptr;
    rest_ = Json();
  }

  bool nested_;
  Json rest_;
  size_t next_ = 0;
  QBoxLayout* layout_ = nullptr;
  BuildOne build_;
};

QWidget* boxOf(QBoxLayout* layout, const char* name) {
  auto* w = new QWidget;
  w->setObjectName(name);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  w->setLayout(layout);
  return w;
}

// Builds elements top-down: a container is put in its place before its children are built into it,
// so each finished element joins the window's widget tree once (every move of a subtree into a
// styled window restyles all of it).
class Builder {
 public:
  Builder(Context& ctx, QWidget* context) : ctx_(ctx), context_(context) {}

  // The element of node, added to into (when given) before its children are built.
  QWidget* build(const Json& node, int depth, QBoxLayout* into = nullptr, Qt::Alignment align = {}) {
    if (depth > kMaxNesting) throw LayoutError("the description nests too deep");
    if (!node.is_object()) throw LayoutError("a node is not an object");
    const Json& cls = member(node, "class");
    if (!cls.is_string()) throw LayoutError("the class of a node is not a text");
    const std::string c = cls.get<std::string>();
    Placed placed{into, align, nullptr};
    QWidget* w = element(c, node, depth, placed);
    w->setProperty("layoutNode", QString::fromStdString(c));
    if (!placed.widget) place(placed, w);
    return w;
  }

  QList<QWidget*> column(const Json& list, int depth) {
    if (!list.is_array()) throw LayoutError("a node list is not a list");
    QList<QWidget*> out;
    try {
      for (const auto& child : list) out.push_back(build(child, depth + 1));
    } catch (...) {
      qDeleteAll(out);
      throw;
    }
    return out;
  }

  // A "ListView": the scrolling list, placed (or given parent) before its children are built.
  QWidget* list(const Json& items, int depth, QBoxLayout* into = nullptr, QWidget* parent = nullptr) {
    if (!items.is_array()) throw LayoutError("a node list is not a list");
    auto* scroll = new ListViewArea(depth > 0, parent);
    scroll->setObjectName("ListView");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet("QScrollArea#ListView { background: transparent; }");
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setObjectName("listViewContent");
    inner->setAutoFillBackground(false);
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    scroll->setWidget(inner);
    if (into) into->addWidget(scroll);
    try {
      // A list builds what fills the window now and the rest in later turns.
      const int fill = windowHeight(context_) + 200;
      int height = 0;
      size_t i = 0;
      for (; i < items.size() && height < fill; ++i) height += build(items[i], depth + 1, col)->sizeHint().height();
      if (i < items.size()) {
        scroll->continueLater(items, i, col, [b = *this, depth](const Json& node, QBoxLayout* layout) mutable {
          b.build(node, depth + 1, layout);
        });
        return scroll;
      }
    } catch (...) {
      if (!into) delete scroll;
      throw;
    }
    col->addStretch();
    return scroll;
  }

 private:
  struct Placed {
    QBoxLayout* into;
    Qt::Alignment align;
    QWidget* widget;  // set once the element is in its place
  };

  static void place(Placed& at, QWidget* w) {
    if (at.into) at.into->addWidget(w, 0, at.align);
    at.widget = w;
  }

  // A container: the box is placed first, then its children are built into layout; a failure
  // takes away a box that nothing else owns.
  template <typename Fill>
  QWidget* container(Placed& at, QWidget* outer, Fill fill) {
    place(at, outer);
    try {
      fill();
    } catch (...) {
      if (!at.into) delete outer;
      throw;
    }
    return outer;
  }

  QWidget* children(const Json& node, int depth, Placed& at, const char* name, bool card) {
    auto* col = new QVBoxLayout;
    QWidget* box = boxOf(col, name);
    QWidget* outer = card ? getdivFlexibel(box) : box;
    const Json& list = nodes(node, "child");
    return container(at, outer, [&] {
      for (const auto& child : list) build(child, depth + 1, col);
    });
  }

  QWidget* element(const std::string& c, const Json& node, int depth, Placed& at) {
    if (c == "Manual") {
      QWidget* screen = setAction(ctx_, text(node, "action"), member(node, "isi"), ActionData(std::string()), context_);
      if (!screen) throw LayoutError("the router gives no screen for a \"Manual\" node");
      return screen;
    }
    if (c == "ListView") {
      QWidget* l = list(nodes(node, "child"), depth, at.into);
      at.widget = l;
      return l;
    }
    if (c == "Container" || c == "HeaderScreen") {
      const Json& child = member(node, "child");
      auto* col = new QVBoxLayout;
      QWidget* box = boxOf(col, "Container");
      QWidget* outer = c == "HeaderScreen" ? HeaderScreen(box) : box;
      return container(at, outer, [&] { build(child, depth + 1, col); });
    }
    if (c == "DivColumn") return children(node, depth, at, "DivColumn", true);
    if (c == "Column") return children(node, depth, at, "Column", false);
    if (c == "Row") return row(node, depth, at);
    if (c == "LabelCenter") return TextView(text(node, "judul"), labelSize(context_));
    if (c == "LabelLeft") return TextViewLeft(text(node, "judul"), labelSize(context_));
    if (c == "LabelColor") return TextViewgrey(ctx_, text(node, "judul"), labelSize(context_));
    if (c == "Margin") return Margin(number(node, "jum_margin"));
    if (c == "EditText") {
      SetEditTex* f = EditTextOtomatis(ctx_, text(node, "no"), text(node, "judul"), false, text(node, "value"), text(node, "type"));
      // A number of a generated form (a price, a stock, a rate) keeps to what a shop's amounts need.
      if (f->type() == "number" && f->lineEdit()) f->lineEdit()->setMaxLength(kAmountDigits + 1);
      return f;
    }
    if (c == "LatLng") return getLatLng(ctx_, text(node, "no"), text(node, "judul"), text(node, "value"));
    if (c == "ScanBarcode") return new ScanBarcode(ctx_, text(node, "no"), text(node, "judul"), text(node, "value"));
    if (c == "CheckBox")
      return new CheckBox(ctx_, text(node, "judul"), text(node, "value"), text(node, "data"), text(node, "no"));
    if (c == "Spinner") return setSpinner(ctx_, node);
    if (c == "Enum")
      return new Spinner(ctx_, optionChoices(text(node, "data")), text(node, "value"), text(node, "no"), text(node, "judul"));
    if (c == "Spinner_Jenjang") {
      const Json& levels = nodes(node, "data");
      try {
        return new Spinner_jenjang(ctx_, levels);
      } catch (const std::invalid_argument& e) {
        throw LayoutError(e.what());
      }
    }
    if (c == "RatingStar") return new RatingStar(ctx_, 5, number(node, "jumlah"));
    if (c == "RatingStarInput") return new RatingStarInput(ctx_, number(node, "jumlah"));
    if (c == "Button")
      return Button(ctx_, context_, text(node, "status"), text(node, "judul"), text(node, "action"), member(node, "isi"));
    if (c == "AddImage") return new AddImageDataku(ctx_, text(node, "judul"));
    if (c == "FileAll") return new AddImageDatakuMulti(ctx_, text(node, "judul"));
    if (c == "ImageUrl")
      return ImageUrl(text(node, "url"), size(node, "width"), size(node, "height"), text(node, "status"));
    if (c == "ImageBase64") return ImageBase64(text(node, "url"), size(node, "width"), size(node, "height"));
    if (c == "ImageButton") return ImageButton(ctx_, text(node, "url"), text(node, "nama"), context_);
    if (c == "Html") return setHtml(base64Html(node), text(node, "color"));
    if (c == "Html_Klik") return setHtmlKlik(base64Html(node), text(node, "color"), nullptr);
    if (c == "Date") {
      const QString judul = text(node, "judul");
      // Only generated forms mark their nodes with "fild"; their optional dates stay empty until picked.
      const bool optional = node.contains("fild") && optionalText(node, "wajib") != "1";
      return new Datetime(ctx_, "date", text(node, "value"), text(node, "no"), judul, QDate(2020, 1, 1),
                          setDateTime(ctx_, judul), optional);
    }
    if (c == "WebView") return modules::webView(text(node, "url"));
    if (c == "Time")
      return new Datetime(ctx_, "time", text(node, "value"), text(node, "no"), text(node, "label"), QDate(2020, 1, 1),
                          std::nullopt);
    return spacer();
  }

  // The children side by side, the free space spread evenly between them, aligned at their tops.
  QWidget* row(const Json& node, int depth, Placed& at) {
    auto* h = new QHBoxLayout;
    QWidget* box = boxOf(h, "Row");
    const Json& list = nodes(node, "child");
    return container(at, box, [&] {
      h->addStretch(1);
      for (const auto& child : list) {
        build(child, depth + 1, h, Qt::AlignTop);
        h->addStretch(1);
      }
    });
  }

  Context& ctx_;
  QPointer<QWidget> context_;  // a list may go on building after its screen is gone
};

QWidget* notFoundView() {
  auto* page = new QWidget;
  page->setObjectName("descriptionNotFound");
  auto* col = new QVBoxLayout(page);
  auto* label = new QLabel(kDescriptionNotFound);
  label->setObjectName("descriptionNotFoundText");
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setStyleSheet("color: #5f6b7a;");
  col->addStretch();
  col->addWidget(label);
  col->addStretch();
  return page;
}

Json parseDescription(const QString& text) {
  const std::string utf8 = text.toStdString();
  // Each node level takes an object and its child list.
  if (!jsonDepthWithin(utf8, 2 * kMaxNesting + 4)) throw LayoutError("the description nests too deep");
  auto parsed = tryParseJson(utf8, 2 * kMaxNesting + 4);
  if (!parsed) throw LayoutError("the description is not JSON");
  return std::move(*parsed);
}

}  // namespace

QWidget* parseWidget(Context& ctx, const Json& node, QWidget* context) { return Builder(ctx, context).build(node, 0); }

QWidget* StringToCode(Context& ctx, QWidget* context, const QString& text) {
  return parseWidget(ctx, parseDescription(text), context);
}

QList<QWidget*> parseWidgetColumn(Context& ctx, const Json& nodes, QWidget* context) {
  return Builder(ctx, context).column(nodes, 0);
}

QWidget* parseWidgetList(Context& ctx, const Json& nodes, QWidget* context) {
  return Builder(ctx, context).list(nodes, 0, nullptr, context);
}

Spinner* setSpinner(Context& ctx, const Json& node) {
  const QString judul = text(node, "judul");
  const QString no = text(node, "no");
  std::vector<forms::OptionChoice> choices;
  try {
    // A generated form's relation drop-down keeps the row's value with each label.
    const std::string valueColumn = node.contains("fild_value") ? text(node, "fild_value").toStdString() : "";
    choices = forms::selectChoices(ctx.db(), text(node, "tabel").toStdString(), text(node, "fild_label").toStdString(),
                                   valueColumn, optionalText(node, "where").toStdString());
  } catch (const forms::ConditionError& e) {
    throw LayoutError(e.what());
  } catch (const db::IdentifierError& e) {
    throw LayoutError(e.what());
  }
  const QString label = text(node, "wajib") == "1" ? "* " + judul : judul;
  QString current = QString::fromStdString(ctx.formSlots.getSpinnertxt(forms::SlotKey(no.toStdString())));
  if (current.isEmpty()) current = text(node, "value");
  return new Spinner(ctx, std::move(choices), current, no, label);
}

QDate setDateTime(Context& ctx, const QString& judul) {
  if (judul == "* Join Date") {
    LocalTime t = ctx.clock().now();
    return QDate(t.year, t.month, t.day);
  }
  return QDate(2101, 1, 1);
}

QWidget* descriptionNotFoundView() { return notFoundView(); }

void finishDrawing(QWidget* list) {
  if (!list) return;
  // Lists inside lists too, including those that finishing the outer one builds.
  for (bool more = true; more;) {
    more = false;
    QList<ListViewArea*> areas = list->findChildren<ListViewArea*>();
    if (auto* self = dynamic_cast<ListViewArea*>(list)) areas.prepend(self);
    for (ListViewArea* a : areas)
      if (!a->complete()) {
        a->finish();
        more = true;
      }
  }
}

bool drawingComplete(QWidget* list) {
  if (!list) return true;
  QList<ListViewArea*> areas = list->findChildren<ListViewArea*>();
  if (auto* self = dynamic_cast<ListViewArea*>(list)) areas.prepend(self);
  return std::all_of(areas.begin(), areas.end(), [](ListViewArea* a) { return a->complete(); });
}

QWidget* drawDescription(Context& ctx, const Json& nodes, QWidget* context) {
  try {
    return parseWidgetList(ctx, nodes, context);
  } catch (const std::exception&) {
    return notFoundView();
  }
}

QWidget* drawDescription(Context& ctx, const QString& jsonText, QWidget* context) {
  try {
    return parseWidgetList(ctx, parseDescription(jsonText), context);
  } catch (const std::exception&) {
    return notFoundView();
  }
}

}  // namespace lumora::app
