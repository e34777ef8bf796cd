/*
 * Drives the cashier's pay button and the way back from it. pos.pay_label is the state: "Bayar"
 * leads to the calculator, "Lanjut" to the checkout form, "Simpan" to saving and the receipt
 * preview, and another label answers the receipt's code. Steps do not switch pages themselves but
 * answer a StepResult, which stays empty when a step is refused, usually after a toast. The
 * checkout form lives in numbered slots that openCheckout fills, checkoutInstalment updates and
 * checkoutRefusal tests before the save.
 */
#include "sales/pay_steps.h"

#include "common/business.h"
#include "common/context.h"
#include "common/log.h"
#include "common/money.h"
#include "sales/cart_support.h"
#include "sales/cashier_support.h"
#include "sales/pos_calculator.h"
#include "sales/simpan_data.h"
#include "sales/transaksi_tables.h"
#include "shell/menu_dispatch.h"

namespace lumora::sales {
namespace {

std::string money(int64_t amount) { return rupiah(static_cast<double>(amount)); }

StepResult toPage(int page) {
  StepResult r;
  r.page = page;
  return r;
}

// Shows the toast itself, so a caller that gets true only has to return.
bool shiftStopped(Context& ctx) {
  if (ctx.akun.status_work != "OFF") return false;
  // A cashier screen left open across "Stop Work": a sale now would belong to no shift.
  ctx.ui().toast(shell::kStartWorkDulu);
  return true;
}

StepResult bayar(Context& ctx) {
  auto& pos = ctx.pos;
  if (setStatusCode(pos.tabel_kode) == 5 && !cartLineWith(ctx, "id_jasa", kIdDeposit).empty()) {
    ctx.ui().toast("Silahkan Hapus Deposit Untuk Melanjutkan");
    return {};
  }
  if (pos.item_count == 0) {
    ctx.ui().toast(kProdukBelumDitambahkan);
    return {};
  }
  // Tests the total with tax. Exactly 0 passes, so a fully discounted sale can go on.
  if (grandTotal(ctx) < 0) {
    ctx.ui().toast(kTotalKurangDariNol);
    return {};
  }
  pos.panePriority = PanePriority::left;
  // The label moves on together with the page, so the next press runs quickChoice.
  pos.pay_label = "Lanjut";
  return toPage(kPageKalkulator);
}

StepResult simpan(Context& ctx) {
  if (auto refusal = checkoutRefusal(ctx)) {
    ctx.ui().toast(*refusal);
    return {};
  }
  // A failed save answers no page, which keeps the cashier on the form.
  if (!setSimpanData(ctx)) return {};
  return toPage(kPagePreviewNota);
}

// Text that is not digits counts as 0, so "", "abc" and "0" fail while "1" and "12" pass.
bool isMonths(const std::string& text) { return cart::parseDigits(text).value_or(0) >= 1; }

}  // namespace

// Tax counts only when switched on and positive: 100000 with 11000 tax gives 111000, or 100000
// with the tax off.
int64_t grandTotal(const Context& ctx) {
  const auto& pos = ctx.pos;
  return pos.total + (pos.ppn_on && pos.ppn_amount > 0 ? pos.ppn_amount : 0);
}

void fillCheckoutTotals(Context& ctx) {
  auto& pos = ctx.pos;
  // Emptied when no tax applies, so the amount of an earlier state does not stay on show.
  pos.ppn_text = pos.ppn_amount > 0 && pos.ppn_on ? money(pos.ppn_amount) : std::string();
  ctx.formSlots.setEdit(15)->setText(money(grandTotal(ctx)));
}

StepResult quickChoice(Context& ctx, const std::string& jenisPembayaran, const std::string& status) {
  if (shiftStopped(ctx)) return {};
  // Comes before the form is filled, so a refusal here leaves this step's slots and the label
  // unchanged.
  if (!LanjutPembayaran(ctx)) return {};
  fillCheckoutTotals(ctx);
  ctx.formSlots.setSpinnertxt(12, jenisPembayaran);
  ctx.formSlots.setSpinnertxt(13, status);
  ctx.pos.pay_label = "Simpan";
  return toPage(kPageCheckout);
}

StepResult SimpanTransaksiPenjualan(Context& ctx) {
  // A reference to the label that bayar and quickChoice overwrite. Each branch returns at once, so
  // one press never runs two steps.
  const std::string& label = ctx.pos.pay_label;
  // Other labels only answer the receipt's code, which stays possible after the shift has ended.
  if ((label == "Bayar" || label == "Lanjut" || label == "Simpan") && shiftStopped(ctx)) return {};
  if (label == "Bayar") return bayar(ctx);
  if (label == "Lanjut") return quickChoice(ctx, kTunai, kTersimpan);
  if (label == "Simpan") return simpan(ctx);
  StepResult r;
  r.nota = ctx.formSlots.EditTextku(10);
  return r;
}

StepResult setBacData(Context& ctx) {
  auto& pos = ctx.pos;
  // Read before setResetdata clears the form slots, since the receipt branch needs the code.
  const std::string kode = ctx.formSlots.EditTextku(10);
  // On page 0 this gives -1: left_page stays 0 and the caller is told to leave the cart.
  const int lowered = pos.left_page - 1;
  if (lowered >= 0) pos.left_page = lowered;
  ctx.formSlots.setResetdata();
  StepResult r;
  if (lowered == kPagePreviewNota - 1) {
    // The sale is saved: the way on is its receipt.
    r.nota = kode;
    return r;
  }
  if (lowered < 0) {
    r.leaveCart = true;
    return r;
  }
  // One step back per call; the else keeps "Simpan" from becoming "Lanjut" and then "Bayar" in one
  // go.
  if (pos.pay_label == "Lanjut") pos.pay_label = "Bayar";
  else if (pos.pay_label == "Simpan") pos.pay_label = "Lanjut";
  else if (pos.pay_label == "Selesai") pos.pay_label = "Simpan";
  r.page = lowered != 0 ? pos.back_page : kPageKeranjang;
  return r;
}

StepResult setSelesai(Context& ctx) {
  auto& pos = ctx.pos;
  ctx.formSlots.setResetdata();
  // A code left here would make openCheckout show the finished sale for the next cart.
  pos.draft_kode.clear();
  pos.total = pos.item_count = pos.paid = pos.remaining = 0;
  pos.pay_label = "Bayar";
  StepResult r = toPage(kPageKeranjang);
  // The patient screen wins when both flags are set; with neither, home is not set.
  if (pos.pasien_open) r.home = "pos_klinik";
  else if (pos.rental_open) r.home = "pos_rental";
  return r;
}

// Fills the form for a new sale first, then lays the stored sale over it when draft_kode is set,
// so fields the header lacks keep their defaults.
void openCheckout(Context& ctx) {
  auto& slots = ctx.formSlots;
  auto& pos = ctx.pos;
  const std::string kode = kodePenjualan(ctx);
  for (int slot : {10, 14, 15, 16, 18}) slots.setHiddenEdit(slot, true);
  slots.setEdit(10)->setText(kode);
  // With nota_nama_transaksi on, the name starts blank and the cashier has to type one, as
  // checkoutRefusal turns down an empty slot 11.
  slots.setEdit(11)->setText(ctx.akun.nota_nama_transaksi ? std::string() : "Transaksi Penjualan " + kode);
  slots.setSpinnertxt(14, kPilihJenisKredit);
  slots.setEdit(13)->setText("");
  slots.setEdit(14)->setText(money(pos.paid));
  slots.setEdit(16)->setText(money(pos.remaining));
  if (pos.draft_kode.empty()) return;

  // The cart belongs to a stored header: the form shows that sale.
  slots.setEdit(10)->setText(pos.draft_kode);
  Row header;
  // A failed read is logged and then treated like a missing header, so the form still opens with
  // the default name.
  try {
    const std::string table = shopTable(ctx, "_transaksi");
    auto rows = ctx.db().query("select * from " + table + " where kode_transaksi = ? order by " + localKey(table) +
                                   " limit 1",
                               {pos.draft_kode});
    if (!rows.empty()) header = rows[0];
  } catch (const std::exception& e) {
    logLine(std::string("openCheckout: ") + e.what());
  }
  if (header.empty()) {
    slots.setEdit(11)->setText("Transaksi Penjualan " + pos.draft_kode);
    return;
  }
  slots.setEdit(11)->setText(asText(field(header, "nama_transaksi")));
  const std::string jenis = asText(field(header, "jenis_pembayaran"));
  if (!jenis.empty()) slots.setSpinnertxt(12, jenis);
  const std::string status = asText(field(header, "status_transaksi"));
  // A held or open state is where the sale waits, not a choice: the form keeps the paid status the
  // opening step chose, and "Draft" is stored only when the cashier picks it.
  const bool waiting = status == kKeranjang || status == kDraft || status == kDeposit;
  if (!status.empty() && !waiting) slots.setSpinnertxt(13, status);
  if (status == kKredit) {
    // A tenor of 0 stands for a single payment; 6 selects kPerbulan and puts "6" in slot 13.
    const int64_t tenor = asInt(field(header, "tenor_kredit"));
    if (tenor == 0) {
      slots.setSpinnertxt(14, kSekaliBayar);
    } else {
      slots.setSpinnertxt(14, kPerbulan);
      slots.setEdit(13)->setText(std::to_string(tenor));
    }
  }
}

// Slot 18 is written only when months and interest are both filled in; until then it keeps its
// earlier text.
void checkoutInstalment(Context& ctx) {
  auto& slots = ctx.formSlots;
  const std::string status = slots.getSpinnertxt(13), jenisKredit = slots.getSpinnertxt(14);
  const std::string months = slots.EditTextku(13), bunga = slots.EditTextku(17);
  if (status != kKredit || jenisKredit != kPerbulan || bunga.empty() || !isMonths(months)) return;
  if (auto terms = kreditTerms(status, jenisKredit, months, bunga, ctx.pos.total))
    slots.setEdit(18)->setText(money(terms->total_kredit));
}

// Answers the first reason against saving, in the order of the tests, or nothing when the form is
// complete.
std::optional<std::string> checkoutRefusal(const Context& ctx) {
  const auto& slots = ctx.formSlots;
  const std::string status = slots.getSpinnertxt(13), jenisKredit = slots.getSpinnertxt(14);
  const std::string text13 = slots.EditTextku(13);
  // The total before tax is tested here, unlike in bayar: -1000 with 1100 tax would pass there as
  // 100 and is refused here.
  if (ctx.pos.total < 0) return std::string(kTotalKurangDariNol);
  if (slots.EditTextku(11).empty()) return "Nama Transaksi Belum Di Isi";
  // A slot left empty is no choice either: nothing is saved without a payment kind and a status.
  const std::string jenis = slots.getSpinnertxt(12);
  if (jenis.empty() || jenis == kPilihJenisPembayaran) return "Jenis Pembayaran Belum Di Pilih";
  if (status.empty() || status == kPilihJenisTransaksi) return "Jenis Transaksi Belum Di Pilih";
  if (status != kKredit) return std::nullopt;
  if (jenisKredit.empty() || jenisKredit == kPilihJenisKredit) return "Jenis Kredit Belum Di Isi";
  // Slot 13 has two meanings: the interest for a single payment, where "0" is accepted, and the
  // number of months for kPerbulan, whose interest is in slot 17.
  if (jenisKredit == kSekaliBayar && text13.empty()) return "Bunga Kredit Belum Di Isi, Apabila Tidak Ada, Isi (0)";
  if (jenisKredit == kPerbulan) {
    if (text13.empty()) return "Jumlah Bulan Belum Di Isi";
    if (!isMonths(text13)) return std::string(kJumlahBulanMinimal);
    // "00" is no interest either.
    if (cart::parseDigits(slots.EditTextku(17)).value_or(0) == 0) return "Bunga Kredit Perbulan Belum Di Isi";
  }
  return std::nullopt;
}

}  // namespace lumora::sales
