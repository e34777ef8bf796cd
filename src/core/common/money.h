#pragma once
#include <string>

namespace lumora {

// id_ID currency: "Rp12.345,00", "-Rp12.345,00".
std::string formatCurrency(double amount);
// What every screen shows: formatCurrency cut at the first "," ("Rp12.345").
std::string rupiah(double amount);
// rupiah appended to out (reports write it into a cell they build for every row).
void appendRupiah(std::string& out, double amount);
// en_US "#,##0.###": 1234 -> "1,234", 2.5 -> "2.5".
std::string currencyFormatter(double value);

}  // namespace lumora
