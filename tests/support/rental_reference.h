#pragma once
// The booking calendar's and the status board's queries in their plain form: every row of the shop's
// bookings tested by datetime(), no index can serve them. The tests compare the counter's own reads
// with them, and bench/ prints their cost beside it.
#include <string>

namespace lumora::testing {

// The header statuses shown, the derived state, and the joins, for the shop's tables of word.
inline std::string rentalReferenceFrom(const std::string& word) {
  const std::string t = "t_" + word;
  return " from " + t + "_transaksi_detail a left join " + t + "_service b on b.id = a.id_service left join " + t +
         "_teknisi c on c.id = a.id_teknisi inner join " + t +
         "_transaksi d on d.kode_transaksi = a.kode_transaksi"
         " where d.status_transaksi in ('Draft', 'Deposit', 'Tersimpan', 'Kredit', 'Lunas', 'Lunas Tenor')";
}

// Binds: ?1 the window's start, ?2 its end, ?3 now.
inline std::string rentalReferenceWindow(const std::string& word) {
  return "select a.*, ifnull(b.nama, c.nama_teknisi) nama, case when datetime(a.waktu_selesai) < datetime(?3) and "
         "d.status_transaksi not in ('Kredit', 'Deposit', 'Draft') then 'Lewat' when datetime(a.waktu_mulai) > "
         "datetime(?3) and a.status_transaksi = 'Selesai' then 'Belum Digunakan' else d.status_transaksi end "
         "status_transaksi1" +
         rentalReferenceFrom(word) +
         " and (datetime(a.waktu_mulai) between datetime(?1) and datetime(?2) or datetime(a.waktu_selesai) between "
         "datetime(?1) and datetime(?2) or datetime(?1) between datetime(a.waktu_mulai) and datetime(a.waktu_selesai) "
         "or datetime(?2) between datetime(a.waktu_mulai) and datetime(a.waktu_selesai))";
}

// Binds: ?1 now, ?2 the chip, ?3 the search ("%text%"), ?4 the offset.
inline std::string rentalReferenceBoard(const std::string& word) {
  return "select * from (select a.*, d.tgl, ifnull(b.nama, c.nama_teknisi) nama, case when datetime(a.waktu_selesai) "
         "< datetime(?1) and d.status_transaksi not in ('Kredit', 'Deposit', 'Draft') then 'Selesai' when "
         "datetime(a.waktu_mulai) > datetime(?1) and a.status_transaksi = 'Selesai' then 'Belum Digunakan' when "
         "datetime(a.waktu_selesai) > datetime(?1) and a.status_transaksi = 'Selesai' then 'Digunakan' else "
         "d.status_transaksi end status_transaksi1" +
         rentalReferenceFrom(word) +
         ") where status_transaksi1 = ?2 and nama like ?3 order by tgl desc limit 18 offset ?4";
}

}  // namespace lumora::testing
