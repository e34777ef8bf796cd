#pragma once
// Changing the account's password: the screen's checks and the request to the server, which owns the
// password. Nothing of it is kept here.
#include <string>

namespace lumora {
class Context;
}

namespace lumora::profile {

inline constexpr char kYakinUbahPassword[] = "Yakin Mengubah Password ?";

// The first check the three fields fail, as its message ("Password Sekarang Belum Di Isi", ...,
// "Password Baru dan Konfirmasi Password Baru Tidak Sesuai. Mohon Periksa"); empty when they pass.
// The texts are compared exactly as typed, blanks included.
std::string cekPassword(const std::string& sekarang, const std::string& baru, const std::string& konfirmasi);

// Posts {"password", "password_baru"} to "ubah-password" under the wait dialog (closed in every case).
// True, after "Data Berhasil Tersimpan", when the server answered in its form, {"status", "data":
// {"id": this account}}; otherwise the API client has said why, or "Tidak Terkoneksi Ke Internet"
// for a 200 that is not the server's answer.
bool SimpanPassword(Context& ctx, const std::string& sekarang, const std::string& baru);

}  // namespace lumora::profile
