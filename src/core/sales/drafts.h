#pragma once
// Held sales: parking the cart as a "Draft" sale, saving a held sale as paid, and reopening one in
// the cart. A held sale is chosen by its kode_transaksi, so two held sales of one name stay apart.
#include <functional>
#include <string>

namespace lumora {
class Context;
}

namespace lumora::sales {

inline constexpr char kDraftTersimpan[] = "Data Berhasil Tersimpan di Draft";
inline constexpr char kDraftBelumDipilih[] = "Transaksi Draft Belum Di Pilih";
// What the held-sales page asks before it calls simpandataDraft or EditKeranjangDraft.
inline constexpr char kTanyaSimpanDraft[] = "Yakin Untuk Menyimpan Data ? Data Tidak Bisa Lagi Di Edit";
inline constexpr char kTanyaEditDraft[] = "Yakin Untuk Mengedit Data Di Keranjang ? Data Di Keranjang Akan Terhapus";

// Holds the cart as a new "Draft" sale "Transaksi Penjualan " + its code; nothing is sent. Answers
// true when held: only then may the caller empty the cart (deleteAlldataKeranjangProvider).
bool setSimpanDraft(Context& ctx);

// After "Ya" to kTanyaSimpanDraft: saves the held sale kode as "Tersimpan", queues its header and
// lines as inserts, clears the form slots and pos.draft_kode, then shows page 0.
bool simpandataDraft(Context& ctx, const std::string& kode, const std::function<void(int)>& pageSwitch);

// After "Ya" to kTanyaEditDraft: throws the open cart away, moves the held sale kode back into the
// cart (its header stays "Draft") and makes it pos.draft_kode, then shows page 0.
bool EditKeranjangDraft(Context& ctx, const std::string& kode, const std::function<void(int)>& pageSwitch);

// The code of the held sale whose lines are in the cart, read from the store ("" when the cart is
// no held sale). A reopened held sale stays one across a restart.
std::string heldSaleInCart(Context& ctx);

// Sets pos.draft_kode from the store when it is empty and the cart holds a reopened held sale.
void restoreHeldSale(Context& ctx);

}  // namespace lumora::sales
