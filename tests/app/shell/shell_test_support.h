/*
 * Builds a Context in a temporary directory, applies the layout found for the given kode, fills in
 * the account and puts a MyApp window on top. A test hands its screen to show(), clicks with tap()
 * and answer(), then reads the result from the local tables or from the toasts kept in ui. Members
 * are destroyed in reverse order, so the window goes first, then the context, and the directory
 * last.
 */
#pragma once
// The window of a logged-in shop for the shell's screen tests: the fixture layout of its kind
// (menus, table definitions, screen descriptions), its tables, a 1366x768 window and a recording port.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/toast.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "common/shared_sizes.h"
#include "db/db_helper.h"
#include "layout/manajemen.h"
#include "support/app_fixture.h"
#include "support/recording_qt_ui.h"
#include "support/shop_tables.h"

namespace lumora::testing {

struct ShellWindow {
  TempDir dir;
  RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<app::MyApp> root;

  explicit ShellWindow(const std::string& kode = "10002", QSize size = {1366, 768}) {
    ctx = std::make_unique<Context>(
        ContextOptions{dir.path() / "Documents", "http://127.0.0.1:1/api/", "http://127.0.0.1:1/img/", "DEVLUMOx"}, ui);
    // Theme colours as m_warna_aplikasi holds them, so the pictures show they are applied.
    ctx->setting.color = 0xff1f6f8b;
    ctx->setting.color_background = 0xff99a8b2;
    const std::string word = setTabelKode(kode);
    // at() throws when the kode has no layout in the fixtures, so a wrong one fails here and not
    // later in a test.
    const auto& layout = fixtures().layouts.at(word);
    for (const char* t : {"m_mobile_sqlite", "m_mobile_menu", "m_mobile_widget"}) layout::setmanajemen(*ctx, t, layout);
    ctx->akun.id_toko = "2";
    ctx->akun.kode_jenis_usaha = kode;
    ctx->akun.nama_jenis_usaha = word == "retail" ? "Retail" : word;
    ctx->akun.saldo = "1250000";
    ctx->akun.point = "340";
    ctx->pos.tabel_kode = word;
    root = std::make_unique<app::MyApp>(*ctx, ui);
    root->resize(size);
    lumora::setSize(ctx->setting_size, ctx->setting.ukuran_tulisan, size.width(), size.height());
  }
  Context& context() { return *ctx; }
  template <typename T>
  T* show(T* screen) {
    root->navigator()->replaceTop(screen);
    root->show();
    QTest::qWait(30);
    return screen;
  }
  // With the word retail, the suffix _transaksi gives t_retail_transaksi.
  std::string table(const std::string& suffix) const { return "t_" + ctx->pos.tabel_kode + suffix; }
  int64_t count(const std::string& t, const std::string& where = "") {
    // count(*) yields one row even when nothing matches, so [0] is there and n is 0.
    return db::selectSqlite(ctx->db(), t, "count(*) n", where)[0]["n"].get<int64_t>();
  }
  QWidget* dialog() const { return root->dialogs()->topCard(); }
  // A failed ASSERT leaves this helper but not the calling test, which runs on.
  void answer(const char* button) {
    QWidget* card = dialog();
    ASSERT_NE(card, nullptr);
    auto* b = card->findChild<QAbstractButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::qWait(10);
  }
  static void tap(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QTest::qWait(10);
  }
  std::string lastToast() const { return ui.toasts.empty() ? "" : ui.toasts.back(); }
  bool grab(const QString& name) {
    QTest::qWait(30);
    return saveGrab(root.get(), name);
  }
};

}  // namespace lumora::testing
