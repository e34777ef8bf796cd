#pragma once
// The shop's own profile (profileController): its logo upload and the save of the profile edit form.
// The server owns the shop record: both write to it first and mirror it into the local toko row and
// the shop globals only after it said yes.
#include <cstdint>
#include <optional>
#include <string>

namespace lumora {
class Context;
}

namespace lumora::profile {

// A picked logo file larger than this is refused.
inline constexpr std::uintmax_t kMaxLogoBytes = 10 * 1024 * 1024;

// The unit name as it stands in a logo path: lower case, every character outside a-z, 0-9 and "_"
// written as "_" ("Toko Makmur Jaya" -> "toko_makmur_jaya"), so the editable name cannot change
// the path's folders.
std::string logoNamePart(const std::string& unitName);
// The server path of a new logo: "gambar_master_toko/" + kode_toko + "/profil/" + id_toko + "_" + the
// unit name's part + "_" + getnamafilefoto() + ".jpg". Stored with "dokumen-file/" in front of it.
std::string logoPath(const Context& ctx);

// UploadFotoProfil: the picture of the upload slot (gambar_upload, Base64 of its JPEG bytes) sent as
// the new logo. On the server's yes the local toko row and the globals take the new path and "Foto
// Berhasil Tersimpan" shows; then the old picture's delete is asked, whose answer changes nothing
// here. Answers whether the logo was stored.
bool UploadFotoProfil(Context& ctx);

// SimpanProfil's checks over the edit form's slots (text 1-5, drop-downs 6-9): the toast of the first
// that fails, or nothing. A region counts as chosen only with its row's id.
std::optional<std::string> profilRefusal(Context& ctx);
// SimpanProfil after "Ya": under the wait dialog, the nine members to "update-toko/"; on the server's
// yes the local toko row and the globals, then "Data Berhasil Tersimpan". Answers whether saved.
bool SimpanProfil(Context& ctx);

}  // namespace lumora::profile
