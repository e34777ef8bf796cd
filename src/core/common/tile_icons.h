#pragma once
// The pictures the summary tiles name themselves, not through the layout: the image host must have
// each of them (the devserver draws them with the layout's own).
#include <array>

namespace lumora {

inline constexpr char kIconMasuk[] = "dokumen-file/gambar_master-menu-mobile/71%2012-5-2024_2953423.png";
inline constexpr char kIconKeluar[] = "dokumen-file/gambar_master-menu-mobile/108%2012-5-2024_2976528.png";
inline constexpr char kIconKas[] = "dokumen-file/gambar_master-menu-mobile/115%2012-5-2024_583985.png";
inline constexpr char kIconProdukMasuk[] = "dokumen-file/gambar_master-menu-mobile/102%2012-5-2024_produk%20masuk.png";
inline constexpr char kIconProdukKeluar[] = "dokumen-file/gambar_master-menu-mobile/65%2012-5-2024_10444065.png";

inline constexpr std::array<const char*, 5> kTileIcons = {kIconMasuk, kIconKeluar, kIconKas, kIconProdukMasuk,
                                                          kIconProdukKeluar};

}  // namespace lumora
