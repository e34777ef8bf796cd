#include "app/forms/parse_widget.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "app/common/buttons.h"
#include "app/common/cards.h"
#include "app/common/header.h"
#include "app/common/html.h"
#include "app/common/images.h"
#include "app/common/text_view.h"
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
#include "common/json_values.h"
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
double labelSize(QWidget* context) {
  int height = 0;
  if (context && context->window()->isVisible()) height = context->window()->height();
  if (!height)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !(w->windowFlags() & Qt::Popup)) height = std::max(height, w->height());
  return (height ? height : 768) / 54.0;
}

QWidget* spacer() { return Margin(0); }

// The scrolling list of a "ListView" node. One inside another element takes the whole height of its
// children, as the list around it does the scrolling.
class ListViewArea : public QScrollArea {
 public:
  explicit ListViewArea(bool nested) : nested_(nested) {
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

 private:
  bool nested_;
};

QWidget* boxOf(QLayout* layout, const char* name) {
  auto* w = new QWidget;
  w->setObjectName(name);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  w->setLayout(layout);
  return w;
}

class Builder {
 public:
  Builder(Context& ctx, QWidget* context) : ctx_(ctx), context_(context) {}

  QWidget* build(const Json& node, int depth) {
    if (depth > kMaxNesting) throw LayoutError("the description nests too deep");
    if (!node.is_object()) throw LayoutError("a node is not an object");
    const Json& cls = member(node, "class");
    if (!cls.is_string()) throw LayoutError("the class of a node is not a text");
    const std::string c = cls.get<std::string>();
    QWidget* w = element(c, node, depth);
    w->setProperty("layoutNode", QString::fromStdString(c));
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

  QWidget* list(const Json& items, int depth) {
    auto inner = std::make_unique<QWidget>();
    inner->setObjectName("listViewContent");
    auto* col = new QVBoxLayout(inner.get());
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (QWidget* w : column(items, depth)) col->addWidget(w);
    col->addStretch();
    auto* scroll = new ListViewArea(depth > 0);
    scroll->setObjectName("ListView");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet("QScrollArea#ListView { background: transparent; }");
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    scroll->setWidget(inner.release());
    return scroll;
  }

 private:
  QWidget* columnBox(const Json& node, int depth, const char* name) {
    auto* col = new QVBoxLayout;
    QWidget* box = boxOf(col, name);
    try {
      for (QWidget* w : column(nodes(node, "child"), depth)) col->addWidget(w);
    } catch (...) {
      delete box;
      throw;
    }
    return box;
  }

  QWidget* element(const std::string& c, const Json& node, int depth) {
    if (c == "Manual") {
      QWidget* screen = setAction(ctx_, text(node, "action"), member(node, "isi"), ActionData(std::string()), context_);
      if (!screen) throw LayoutError("the router gives no screen for a \"Manual\" node");
      return screen;
    }
    if (c == "ListView") return list(nodes(node, "child"), depth);
    if (c == "Container") {
      auto* col = new QVBoxLayout;
      QWidget* box = boxOf(col, "Container");
      try {
        col->addWidget(build(member(node, "child"), depth + 1));
      } catch (...) {
        delete box;
        throw;
      }
      return box;
    }
    if (c == "HeaderScreen") return HeaderScreen(build(member(node, "child"), depth + 1));
    if (c == "DivColumn") return getdivFlexibel(columnBox(node, depth, "DivColumn"));
    if (c == "Column") return columnBox(node, depth, "Column");
    if (c == "Row") return row(node, depth);
    if (c == "LabelCenter") return TextView(text(node, "judul"), labelSize(context_));
    if (c == "LabelLeft") return TextViewLeft(text(node, "judul"), labelSize(context_));
    if (c == "LabelColor") return TextViewgrey(ctx_, text(node, "judul"), labelSize(context_));
    if (c == "Margin") return Margin(number(node, "jum_margin"));
    if (c == "EditText")
      return EditTextOtomatis(ctx_, text(node, "no"), text(node, "judul"), false, text(node, "value"), text(node, "type"));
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
    if (c == "AddImage" || c == "FileAll") return spacer();  // picture fields: not in this build yet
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
    if (c == "WebView") return spacer();  // the embedded web view: not in this build yet
    if (c == "Time")
      return new Datetime(ctx_, "time", text(node, "value"), text(node, "no"), text(node, "label"), QDate(2020, 1, 1),
                          std::nullopt);
    return spacer();
  }

  // The children side by side, the free space spread evenly between them, aligned at their tops.
  QWidget* row(const Json& node, int depth) {
    auto* h = new QHBoxLayout;
    QWidget* box = boxOf(h, "Row");
    try {
      h->addStretch(1);
      for (QWidget* w : column(nodes(node, "child"), depth)) {
        h->addWidget(w, 0, Qt::AlignTop);
        h->addStretch(1);
      }
    } catch (...) {
      delete box;
      throw;
    }
    return box;
  }

  Context& ctx_;
  QWidget* context_;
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
  Json parsed = Json::parse(utf8, nullptr, false);
  if (parsed.is_discarded()) throw LayoutError("the description is not JSON");
  return parsed;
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
  if (!nodes.is_array()) throw LayoutError("a node list is not a list");
  return Builder(ctx, context).list(nodes, 0);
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
