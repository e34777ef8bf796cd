#pragma once
// Registering a clinic visit: the "MASUKKAN NIK ANDA" dialog and the "Masukkan Data Pasien" sheet.
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

#include "counters/pasien.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// AddPasien: clears the form slots and asks for the NIK; "Cek NIK" opens the form, found or new.
// onSaved runs after the form's save.
void AddPasien(Context& ctx, QWidget* context, std::function<void()> onSaved);

// AddFormPasien: fills the slots for the mode and opens the form as a sheet 80 % of the window high.
void AddFormPasien(Context& ctx, QWidget* context, counters::FormPasien mode, const nlohmann::ordered_json& row,
                   std::function<void()> onSaved);

}  // namespace lumora::app
