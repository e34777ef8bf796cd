#include "common/shared_sizes.h"

namespace lumora {

// Fills the shared screen sizes from fixed design values, adding the offset o to the fonts, the
// bar height and the spacing only. The cashier variant runs the normal one first and subtracts
// from its results, so repeated calls do not accumulate.
void setSize(SettingSize& s, double o, double w, double h) {
  s.font_besar = 155.0 / 11 + o;
  s.font_sedang = 155.0 / 12 + o;
  s.font_kecil = 155.0 / 13 + o;
  s.font_kecil2 = 155.0 / 14 + o;
  s.font_mini = 155.0 / 18 + o;
  s.font_judul = 155.0 / 9 + o;
  s.font_total = 155.0 / 7 + o;
  s.tinggi_bar = 775.0 / 38 + o;
  s.jarak = 155.0 / 22 + o;
  s.ikon = 490.0 / 23;
  s.gambar_list = 245.0 / 6;
  s.logo_header = 24.5;
  s.gambar_kartu = 98;
  s.lebar_panel = 306.25;
  s.foto_profil = 490.0 / 3;
  s.lebar_gambar_tile = 193.75;
  s.tinggi_gambar_tile = 3875.0 / 33;
  s.font_kalkulator = 155.0 / 9;
  s.logo_nota = 155.0 / 12;
  s.margin_nota = 38.75;
  // The height check avoids dividing by zero; 800 by 400 gives 4 here and 2 on cashier screens.
  s.rasio_tombol = h > 0 ? w / (h / 2) : 0;
}

void setSizePOS(SettingSize& s, double o, double w, double h) {
  setSize(s, o, w, h);
  // With o = 0 this takes 155/11 down to 124/11, about 11.27.
  s.font_besar -= 31.0 / 11;
  s.font_sedang -= 31.0 / 12;
  s.font_kecil -= 31.0 / 13;
  s.font_kecil2 -= 31.0 / 14;
  s.font_mini -= 31.0 / 18;
  s.font_judul -= 31.0 / 9;
  s.font_total -= 31.0 / 7;
  s.tinggi_bar -= 155.0 / 38;
  s.jarak -= 31.0 / 11;
  s.ikon -= 98.0 / 23;
  s.gambar_list -= 49.0 / 6;
  s.gambar_kartu -= 19.6;
  s.lebar_panel -= 70;
  s.logo_nota -= 31.0 / 12;
  s.margin_nota -= 155.0 / 12;
  s.rasio_tombol = h > 0 ? w / h : 0;
}

}  // namespace lumora
