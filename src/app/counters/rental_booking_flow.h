#pragma once
// Starting a rental booking for a customer known by NIK: "MASUKKAN NIK ANDA", then the customer form
// ("Masukkan Data Pelanggan"), whose save stores the customer, creates the booking or reopens the
// customer's held one, and shows the cashier screen holding it.
#include <QWidget>
#include <optional>
#include <string>

#include "app/shell/page_switch.h"
#include "counters/rental.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// "Tambah Transaksi": clears the form slots and asks for the NIK; "Cek NIK" opens the customer form,
// filled for a known NIK (the NIK then read-only, "Lihat Keranjang" when a booking of it is held) or
// empty for a new one. The save switches home to the cashier screen (1, "pos").
void AddRental(Context& ctx, QWidget* context, PageSwitch home);

// The customer form for pelanggan (none: a new customer) and the held booking's code (empty: none).
void AddFormRental(Context& ctx, QWidget* context, const std::optional<counters::Json>& pelanggan,
                   const std::string& heldKode, PageSwitch home);

}  // namespace lumora::app
