#pragma once
// A page of the root window for the form controls: a fresh Context (on the devserver when given its
// address), a fixed clock, the shared sizes of the window, and a column the test puts controls in.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "app/common/navigator.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "common/shared_sizes.h"
#include "support/app_fixture.h"
#include "support/recording_qt_ui.h"
#include "support/test_context.h"

namespace lumora::testing {

struct FormPage {
  TempDir dir;
  RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<app::MyApp> root;
  QWidget* page = new QWidget;
  QVBoxLayout* col = new QVBoxLayout(page);
  std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(LocalTime{2024, 3, 7, 9, 5, 3});

  explicit FormPage(QSize size = {1366, 768}, std::string apiBase = "http://127.0.0.1:1/api/") {
    ctx = std::make_unique<Context>(
        ContextOptions{dir.path() / "Documents", std::move(apiBase), "http://127.0.0.1:1/img/", "DEVLUMOx"}, ui);
    ctx->setClock(clock);
    root = std::make_unique<app::MyApp>(*ctx, ui);
    root->resize(size);
    lumora::setSize(ctx->setting_size, ctx->setting.ukuran_tulisan, size.width(), size.height());
    page->setObjectName("formPage");
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet("#formPage { background: #f4f6fa; }");
    col->setContentsMargins(8, 8, 8, 8);
    col->addStretch();
    root->navigator()->push(page);
    root->show();
  }
  Context& context() { return *ctx; }
  template <typename W>
  W* add(W* w) {
    col->insertWidget(col->count() - 1, w);
    w->show();
    return w;
  }
  void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
  }
};

// The visible labels under w whose text does not fit the room they got.
inline QStringList clippedLabels(QWidget* w) {
  QStringList out;
  for (QLabel* l : w->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(w) || l->text().isEmpty() || l->pixmap().isNull() == false) continue;
    QFontMetrics fm(l->font());
    QRect room = l->contentsRect();
    int need = l->wordWrap() ? fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, l->text()).height()
                             : fm.height();
    bool wide = l->wordWrap() || fm.horizontalAdvance(l->text()) <= room.width() ||
                l->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored;  // elided on purpose
    if (room.height() + 1 < need || !wide) out << l->objectName() + ": " + l->text();
  }
  return out;
}

}  // namespace lumora::testing
