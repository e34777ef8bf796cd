#pragma once

namespace lumora {

// Font, icon, picture and spacing sizes every screen reads (setting_size.*).
struct SettingSize {
  double font_besar = 0, font_sedang = 0, font_kecil = 0, font_kecil2 = 0, font_mini = 0, font_judul = 0,
         font_total = 0, tinggi_bar = 0, jarak = 0, ikon = 0, gambar_list = 0, logo_header = 0, gambar_kartu = 0,
         lebar_panel = 0, foto_profil = 0, lebar_gambar_tile = 0, tinggi_gambar_tile = 0, font_kalkulator = 0,
         logo_nota = 0, margin_nota = 0, rasio_tombol = 0;
};

// Normal screens: design values plus the font-size offset.
void setSize(SettingSize& s, double offset, double windowWidth, double windowHeight);
// Cashier and counter screens: setSize, then the cashier reductions.
void setSizePOS(SettingSize& s, double offset, double windowWidth, double windowHeight);

}  // namespace lumora
