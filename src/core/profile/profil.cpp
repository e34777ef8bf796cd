/*
 * Both saves read ctx.formSlots, build a JSON body and send it through postToShop, where an empty
 * result ends the save before the local toko row is written. Otherwise the row is updated first
 * and account::setToko is called after it. SimpanProfil checks no field itself, so profilRefusal
 * has to have returned nothing before it is called.
 */
#include "profile/profil.h"

#include <nlohmann/json.hpp>

#include "account/akun.h"
#include "common/codes.h"
#include "common/context.h"
#include "db/db_helper.h"
#include "net/send_api.h"
#include "net/server_answer.h"
#include "profile/region_lists.h"

namespace lumora::profile {

using Json = nlohmann::ordered_json;

namespace {

std::string updateTokoUrl(const Context& ctx) {
  return ctx.options().apiBase + "update-toko/" + net::base64Segment("id=" + ctx.akun.id_toko);
}

// The server's yes is the shop's record as it keeps it now; a 200 of any other form (a captive
// portal's page, another server's JSON) is no answer from the server.
std::optional<net::ApiAnswer> postToShop(Context& ctx, const Json& body, bool closeLoader) {
  auto answer = net::sendApiPOst(ctx, body.dump(), updateTokoUrl(ctx), net::Caller::screen, closeLoader);
  if (answer && !net::storedRow(*answer, net::serverIdOf(Json(ctx.akun.id_toko)).value_or(0))) {
    net::notTheServersAnswer(ctx, "update-toko");
    return std::nullopt;
  }
  return answer;
}

}  // namespace

std::string logoNamePart(const std::string& unitName) {
  std::string out;
  for (size_t i = 0; i < unitName.size(); ++i) {
    // Taken as unsigned because a plain char may be signed: bytes from 0x80 up would then be
    // negative and miss the 0xc0 test below.
    const unsigned char c = static_cast<unsigned char>(unitName[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
      out += static_cast<char>(c);
    } else {
      // In UTF-8 "Café 1" becomes "caf__1": one "_" for the two bytes of é, whose second byte is
      // skipped, and one for the space.
      out += '_';
      // One "_" for a whole character of several bytes.
      while (c >= 0xc0 && i + 1 < unitName.size() && (static_cast<unsigned char>(unitName[i + 1]) & 0xc0) == 0x80) ++i;
    }
  }
  return out;
}

std::string logoPath(const Context& ctx) {
  return "gambar_master_toko/" + ctx.akun.kode_toko + "/profil/" + ctx.akun.id_toko + "_" +
         logoNamePart(ctx.akun.nama_jenis_usaha) + "_" + getnamafilefoto(ctx) + ".jpg";
}

bool UploadFotoProfil(Context& ctx) {
  const std::string path = logoPath(ctx);
  const std::string icon = "dokumen-file/" + path;
  // Read before setToko refreshes the globals, because the delete at the end needs the old path.
  const std::string before = ctx.akun.icon_toko;
  Json body = Json::object();
  body["data"] = {{"icon", icon}};
  body["file_upload_gambar_path"] = path;
  body["file_upload_gambar_sebelumnya"] = before;
  body["file_upload_gambar"] = ctx.formSlots.gambar_upload;
  ctx.ui().toast("Mohon Tunggu Sedang Upload Gambar");
  if (!postToShop(ctx, body, false)) return false;
  db::updateSqlite(ctx.db(), "toko", "icon = ?", "id = ?", {icon, ctx.akun.id_toko});
  account::setToko(ctx);
  ctx.ui().toast("Foto Berhasil Tersimpan");
  // The server holds the new logo now; the old picture is only tidied away there.
  net::sendApiGetBearer(ctx, ctx.options().apiBase + "hapus-foto/" + net::base64Segment(before));
  return true;
}

std::optional<std::string> profilRefusal(Context& ctx) {
  static const std::pair<const char*, const char*> kTexts[] = {
      {"1", "Nama Pemilik Belum Di Isi"}, {"2", "Email Belum Di Isi"},   {"3", "No Telepon Belum Di Isi"},
      {"4", "Nama Unit Usaha Belum Di Isi"}, {"5", "Alamat Belum Di Isi"},
  };
  for (const auto& [slot, text] : kTexts)
    if (ctx.formSlots.EditTextku(slot).empty()) return std::string(text);
  // A name alone is not enough: one kept from the shop record gets its id from the loaded list, so
  // with that list still empty regionId gives nothing and the level is refused.
  for (Region r : kRegions)
    if (ctx.formSlots.getSpinnertxt(levelOf(r).slot).empty() || regionId(ctx, r).empty())
      return std::string(levelOf(r).refusal);
  return std::nullopt;
}

bool SimpanProfil(Context& ctx) {
  auto& slots = ctx.formSlots;
  Json data = Json::object();
  data["nama_pemilik"] = slots.EditTextku("1");
  data["email"] = slots.EditTextku("2");
  data["tlp"] = slots.EditTextku("3");
  data["nama_jenis_usaha"] = slots.EditTextku("4");
  data["alamat"] = slots.EditTextku("5");
  // The ids go in as text, since the loop after the request reads each member as a string and
  // would throw on a number when the server has already saved.
  for (Region r : kRegions) data[levelOf(r).idMember] = regionId(ctx, r);
  ctx.ui().showWait();
  if (!postToShop(ctx, Json{{"data", data}}, true)) return false;
  db::SqlValues values;
  std::string assignments;
  // The keys double as column names of the toko row. They are fixed words from the code, so they
  // can be joined into the SQL, while the values are bound in the same order.
  for (const auto& [column, value] : data.items()) {
    assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
    values.push_back(value.get<std::string>());
  }
  for (Region r : kRegions) {
    assignments += std::string(", ") + levelOf(r).nameColumn + " = ?";
    values.push_back(slots.getSpinnertxt(levelOf(r).slot));
  }
  // Nine members and four region names fill the first 13 marks; the shop id is the 14th because
  // the where clause comes last.
  values.push_back(ctx.akun.id_toko);
  db::updateSqlite(ctx.db(), "toko", assignments, "id = ?", values);
  account::setToko(ctx);
  ctx.ui().toast("Data Berhasil Tersimpan");
  return true;
}

}  // namespace lumora::profile
