#pragma once
// The cash balance (SaldoKas): for a month, per payment kind, the opening capital, the balance
// carried over from earlier months, the month's income and expense, the profit and the closing
// balance; and the opening capital itself, one kind-10 line per payment kind.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/money.h"
#include "reports/report_table.h"

namespace lumora {
class Context;
}

namespace lumora::reports {

inline constexpr char kSaldoAwalTunaiKosong[] = "Total Saldo Awal Tunai Tidak Belum Di Isi";
inline constexpr char kSaldoAwalNonTunaiKosong[] = "Total Saldo Awal Non Tunai Tidak Belum Di Isi";

// Opening the screen: slot "1" this month's name, "2" this year, "6" "Portait"; text slots 17 and
// 18 emptied.
void initSaldoKasFilters(Context& ctx);

// The four figures of one payment kind for the month in slots "1" and "2": Modal Awal, carried
// over, income, expense (whole rupiah).
struct SaldoFigures {
  MoneySum modal = 0, sebelumnya = 0, pemasukan = 0, pengeluaran = 0;
};
SaldoFigures saldoFigures(Context& ctx, const std::string& payment);

// setgetData: the six rows.
std::vector<Row> saldoKasRows(Context& ctx);
// "Periode " + month + " " + year + ", ".
std::string saldoKasLabel(Context& ctx);
ReportTable saldoKasTable(Context& ctx, const nlohmann::ordered_json& description);

// getSaldoAwal: text slots 17 (cash) and 18 (non-cash) from the stored opening lines, the last of
// each kind read winning; a slot without a line keeps its text.
void getSaldoAwal(Context& ctx);

// The check mark: the first empty amount's warning, then why an amount cannot be stored (a fraction
// or more than 15 digits, amountRefusal), or "" when both can.
std::string saldoAwalRefusal(Context& ctx);
// simpanSaldoAwal: both amounts, their writes and their change records in one transaction (all or
// nothing). The first line of a kind read is changed in place, else a new one is made. Throws on
// a failure (sales::IdTransaksiError for a shop id too long for a new id); nothing is then stored.
void simpanSaldoAwal(Context& ctx);

}  // namespace lumora::reports
