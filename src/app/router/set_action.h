#pragma once
#include <QString>
#include <QWidget>
#include <any>
#include <functional>
#include <nlohmann/json.hpp>

namespace lumora {
class Context;
}

namespace lumora::app {

// The router's third argument: a record or callback of the opening screen, or nothing; handed on unchanged.
using ActionData = std::any;

// The router: turns an action word (exact, case-sensitive) into the screen it names, handing over isi
// (the screen's parameters) and data. A word it does not know gives an empty space 10 high; a
// transaction-list word whose isi has no "menu" list starting with a text gives no screen (null).
QWidget* setAction(Context& ctx, const QString& action, const nlohmann::ordered_json& isi, const ActionData& data,
                   QWidget* context = nullptr);

// The generated screens of a table (form, tab pages or list, as its m_mobile_sqlite row says), named
// nama: every menu entry of status "Otomatis" and every "proses" button that names a table opens here.
QWidget* koneksiWidget(Context& ctx, const nlohmann::ordered_json& table, const QString& nama);

// What a "proses" button's action asks for.
struct ButtonProses {
  enum class Kind { simpan, simpanEdit, screens };
  Kind kind;
  QString table;
};
ButtonProses parseButtonProses(const QString& action);

// Runs a "proses" button: "simpan_<table>" saves a new row, "simpan-edit_<table>" updates the row whose
// id isi holds, anything else ("<word>_<table>") opens the screens of the table named after the first
// "_" (its newest definition row; "Data Tidak Di Temukan" for a name without one). done runs when over.
void SetActionButtonProses(Context& ctx, const QString& action, const nlohmann::ordered_json& isi, QWidget* context,
                           std::function<void()> done = {});

// Outside links; each answers false, opening nothing, when the link cannot be opened. Telephone
// numbers may hold digits, one leading "+" and the separators " -.()"; anything else is refused.
bool openCall(const QString& number);
bool openWa(const QString& number);
// Only http and https addresses.
bool openUrl(const QString& address);
bool openMap(const QString& text);

// The number openCall and openWa dial: separators dropped; empty when the number is refused.
QString dialableNumber(const QString& number);

}  // namespace lumora::app
