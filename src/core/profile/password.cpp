/*
 * Checks the typed passwords locally, then posts the change and judges from the answer whether it
 * took effect. SimpanPassword does not call cekPassword, so the caller has to run that check
 * first.
 */
#include "profile/password.h"

#include <nlohmann/json.hpp>

#include "common/context.h"
#include "net/send_api.h"
#include "net/server_answer.h"
#include "profile/settings_rows.h"

namespace lumora::profile {

// The order decides which message shows when several checks fail. Emptiness is tested before
// equality, so two empty new passwords do not pass as a match.
std::string cekPassword(const std::string& sekarang, const std::string& baru, const std::string& konfirmasi) {
  if (sekarang.empty()) return "Password Sekarang Belum Di Isi";
  if (baru.empty()) return "Password Baru Belum Di Isi";
  if (konfirmasi.empty()) return "Konfirmasi Password Baru Belum Di Isi";
  if (baru != konfirmasi) return "Password Baru dan Konfirmasi Password Baru Tidak Sesuai. Mohon Periksa";
  return "";
}

bool SimpanPassword(Context& ctx, const std::string& sekarang, const std::string& baru) {
  const nlohmann::ordered_json body = {{"password", sekarang}, {"password_baru", baru}};
  ctx.ui().showWait();
  auto answer = net::sendApiPOst(ctx, body.dump(), ctx.options().apiBase + "ubah-password", net::Caller::screen, true);
  if (!answer) return false;
  // Only the server's answer naming this account says the password changed.
  if (!net::storedRow(*answer, net::serverIdOf(nlohmann::ordered_json(ctx.akun.id_users)).value_or(0))) {
    net::notTheServersAnswer(ctx, "password change");
    return false;
  }
  ctx.ui().toast(kBerhasilTersimpan);
  return true;
}

}  // namespace lumora::profile
