#include "app/forms/crud.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "account/akun.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/forms/koneksi_widget.h"
#include "app/forms/parse_widget.h"
#include "common/context.h"
#include "common/json_parse.h"
#include "forms/crud_actions.h"
#include "forms/crud_form.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using forms::CrudResult;

constexpr const char* kTidakDitemukan = "Data Tidak Di Temukan";

// Runs done when the last copy goes: after the question's answer, or when the question is gone.
struct Completion {
  std::function<void()> done;
  ~Completion() {
    if (done) done();
  }
};

// Whatever the form that holds context still has to build is built now, so every control has put
// its value in its slot before the form is read.
void finishForm(QWidget* context) {
  for (QWidget* p = context; p; p = p->parentWidget())
    if (p->objectName() == "setForm") {
      finishDrawing(p);
      return;
    }
}

// Asks text; on "Ya" closes the question, opens the wait dialog and runs send, which closes it. A
// send that ended with the server's 200 closes the screen that holds context.
void askAndSend(Context& ctx, QWidget* context, const QString& text, const char* where,
                std::function<CrudResult()> send, std::shared_ptr<Completion> completion) {
  QPointer<QWidget> target(context);
  showAlertDialogProses(context, text, [&ctx, target, where, send, completion] {
    if (!target) return;
    popDialog(target);
    ctx.ui().showWait();
    CrudResult result = CrudResult::failed;
    if (!guarded(ctx, where, [&] { result = send(); })) ctx.ui().closeWait();
    if (result != CrudResult::failed && target) Finish(target);
  });
}

// The body of the form that holds context, from the table's form generated again with prefix and id;
// empty (after its message) when there is none or a required field is empty.
std::string formBody(Context& ctx, const std::string& table, const std::string& prefix, const std::string& id,
                     QWidget* context) {
  finishForm(context);
  const std::string nodes = forms::getDataFormCrud(ctx, table, prefix, id);
  if (nodes.empty()) {
    ctx.ui().toast(kTidakDitemukan);
    return "";
  }
  return forms::getDataForm(ctx, table, parseJson(nodes));
}

}  // namespace

void SimpanCrud(Context& ctx, const QString& table, QWidget* context, std::function<void()> done) {
  auto completion = std::make_shared<Completion>(Completion{std::move(done)});
  const std::string t = table.toStdString();
  std::string body;
  if (!guarded(ctx, "SimpanCrud", [&] { body = formBody(ctx, t, "simpan", "", context); }) || body.empty()) return;
  askAndSend(ctx, context, "Yakin Untuk Menyimpan Data ?", "SimpanCrud",
             [&ctx, t, body] { return forms::kirimSimpan(ctx, t, body); }, completion);
}

void UpdateCrud(Context& ctx, const QString& table, QWidget* context, const Json& id, std::function<void()> done) {
  auto completion = std::make_shared<Completion>(Completion{std::move(done)});
  const std::string t = table.toStdString();
  const auto rowId = forms::rowIdOf(id);
  std::string body;
  if (!guarded(ctx, "UpdateCrud", [&] {
        if (!rowId) {
          ctx.ui().toast(kTidakDitemukan);
          return;
        }
        if (account::getIdTokoBerbeda(ctx, t)) body = formBody(ctx, t, "simpan-update", std::to_string(*rowId), context);
      }) ||
      body.empty())
    return;
  const int64_t row = *rowId;
  askAndSend(ctx, context, "Yakin Untuk Menyimpan Data ?", "UpdateCrud",
             [&ctx, t, row, body] { return forms::kirimUpdate(ctx, t, row, body); }, completion);
}

void DeleteCrud(Context& ctx, const QString& table, const QString& id, QWidget* context, std::function<void()> done) {
  auto completion = std::make_shared<Completion>(Completion{std::move(done)});
  const std::string t = table.toStdString();
  const auto rowId = forms::rowIdOf(Json(id.toStdString()));
  bool ask = false;
  if (!guarded(ctx, "DeleteCrud", [&] {
        if (!rowId) {
          ctx.ui().toast(kTidakDitemukan);
          return;
        }
        ask = account::getIdTokoBerbeda(ctx, t);
      }) ||
      !ask)
    return;
  const int64_t row = *rowId;
  askAndSend(ctx, context, "Yakin Untuk Menghapus Data ?", "DeleteCrud",
             [&ctx, t, row] { return forms::kirimDelete(ctx, t, row); }, completion);
}

QWidget* openFormDialog(Context& ctx, QWidget* context, const QString& title, const Json& description,
                        std::function<void()> onClosed) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return nullptr;
  QWidget* window = context->window();
  auto* card = new Card(12, QColor(0xf4, 0xf6, 0xfa), false);
  card->setObjectName("formDialog");
  card->setPadding({0, 0, 0, 0});
  card->setFixedWidth(std::min(600, std::max(320, window->width() - 40)));
  card->setFixedHeight(std::max(300, static_cast<int>(window->height() / 1.2)));
  auto* col = static_cast<QVBoxLayout*>(card->layout());
  col->setSpacing(0);
  col->addWidget(ColorBarr(ctx, title));
  col->addWidget(new SetForm(ctx, description), 1);
  // Run once the dialog is gone, not from inside its destruction.
  if (onClosed) QObject::connect(card, &QObject::destroyed, [onClosed] { QTimer::singleShot(0, onClosed); });
  host->open(card, false, true);
  return card;
}

}  // namespace lumora::app
