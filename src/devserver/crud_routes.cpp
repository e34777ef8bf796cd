// The writes of the generated forms: insert, update and delete of one row of a table of the layout,
// and the pictures those saves upload, served back from the image host ("/images/...").
// The shop is always the token's: a row condition only names the row, and a row of another shop is
// answered as not found.
#include <cctype>
#include <fstream>
#include <random>
#include <sstream>

#include "devserver/codec.h"
#include "devserver/demo_pictures.h"
#include "devserver/server_impl.h"

namespace lumora::devserver {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTidakDitemukan = "Data Tidak Ditemukan";
constexpr const char* kTidakValid = "Data Tidak Valid";
constexpr const char* kGambarTidakValid = "Gambar Tidak Valid";
constexpr size_t kMaxPictureBytes = 8 * 1024 * 1024;

void answer(httplib::Response& res, int status, const Json& body) { DevServer::Impl::answerJson(res, status, body); }

// The table a write address names, when the session's layout gives it that address and the store has it.
const Json* tableOf(DevServer::Impl& impl, const Session& s, const std::string& table, const char* urlKey,
                    const std::string& prefix) {
  for (const auto& def : impl.layoutFor(s)["m_mobile_sqlite"])
    if (def.value("nama", "") == table && def.value(urlKey, "") == prefix + table && impl.store->hasTable(table))
      return &def;
  return nullptr;
}

// The row id a Base64 row condition names ("id=12 and id_toko=5"). The condition may name the token's
// shop, never another.
std::optional<int64_t> conditionRow(const Session& s, const std::string& base64) {
  std::string text;
  try {
    text = base64Decode(base64);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  auto conditions = parseCondition(text);
  if (!conditions) return std::nullopt;
  std::optional<int64_t> id;
  for (const auto& c : *conditions) {
    if (!c.value.is_number_integer() || c.op != "=") return std::nullopt;
    if (c.column == "id") id = c.value.get<int64_t>();
    else if (c.column != "id_toko" || c.value.get<int64_t>() != s.idToko) return std::nullopt;
  }
  return id;
}

// One path segment of a stored picture: plain file-name characters (a blank inside, as the layout's
// own icon names have), never "." or "..".
bool plainSegment(const std::string& p) {
  if (p.empty() || p == "." || p == ".." || p.front() == ' ' || p.back() == ' ') return false;
  for (unsigned char c : p)
    if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ' ')) return false;
  return true;
}

}  // namespace

// The file of a picture path relative to the picture folder, when every segment is plain (so it
// cannot leave the folder).
std::optional<fs::path> pictureFile(const fs::path& root, const std::string& relative) {
  if (relative.empty() || relative.size() > 512) return std::nullopt;
  fs::path out = root;
  std::stringstream parts(relative);
  for (std::string p; std::getline(parts, p, '/');) {
    if (!plainSegment(p)) return std::nullopt;
    out /= p;
  }
  if (relative.back() == '/') return std::nullopt;
  return out;
}

namespace {

std::string textMember(const Json& body, const char* name) {
  auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A picture written under a temporary name beside its place: put in place by keep(), removed when
// it goes otherwise, so a refused save leaves no file.
class StagedPicture {
 public:
  StagedPicture() = default;
  StagedPicture(const StagedPicture&) = delete;
  StagedPicture& operator=(const StagedPicture&) = delete;
  ~StagedPicture() { discard(); }

  // Writes bytes for file; false (and nothing left behind) when they cannot be written.
  bool stage(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::random_device rd;
    temp_ = file;
    temp_ += ".tmp-" + std::to_string(rd()) + std::to_string(rd());
    file_ = file;
    std::ofstream out(temp_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out) return true;
    discard();
    return false;
  }
  // Puts the staged picture in place (nothing staged: nothing to do).
  bool keep() {
    if (temp_.empty()) return true;
    std::error_code ec;
    fs::rename(temp_, file_, ec);
    if (ec) discard();
    temp_.clear();
    return !ec;
  }

 private:
  void discard() {
    if (temp_.empty()) return;
    std::error_code ec;
    fs::remove(temp_, ec);
    temp_.clear();
  }

  fs::path file_, temp_;
};

// Stages the picture a save carries, under its given path in the shop's own folder. An empty picture
// is nothing to keep; one that cannot be kept refuses the save (answered with the text).
std::optional<std::string> stagePicture(DevServer::Impl& impl, const Session& s, const Json& body,
                                        StagedPicture& staged) {
  const std::string data = textMember(body, "file_upload_gambar");
  if (data.empty()) return std::nullopt;
  const std::string path = textMember(body, "file_upload_gambar_path");
  const Json* shop = impl.fixtures.shop(s.idToko);
  const std::string own = "gambar_master_toko/" + (shop ? shop->value("kode_toko", "") : std::string()) + "/";
  auto file = pictureFile(impl.pictures / "dokumen-file", path);
  if (!shop || !file || path.rfind(own, 0) != 0) return std::string(kGambarTidakValid);
  std::string bytes;
  try {
    bytes = base64Decode(data);
  } catch (const std::invalid_argument&) {
    return std::string(kGambarTidakValid);
  }
  if (bytes.size() > kMaxPictureBytes || !isPicture(bytes) || !staged.stage(*file, bytes))
    return std::string(kGambarTidakValid);
  return std::nullopt;
}

// The body of a save: an object whose "data" is an object; nothing otherwise.
std::optional<Json> saveBody(const httplib::Request& req) {
  auto parsed = DevServer::Impl::requestJson(req);
  if (!parsed) return std::nullopt;
  Json body = std::move(*parsed);
  if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) return std::nullopt;
  return body;
}

}  // namespace

// Judged by the bytes rather than the name: a PNG (its signature and header chunk) or a JPEG (a
// start-of-image marker followed by another marker).
bool isPicture(const std::string& b) {
  static const std::string kPng("\x89PNG\r\n\x1a\n", 8);
  if (b.size() >= 16 && b.compare(0, 8, kPng) == 0 && b.compare(12, 4, "IHDR") == 0) return true;
  return b.size() >= 4 && b.compare(0, 3, "\xff\xd8\xff") == 0;
}

std::string contentTypeOf(const std::string& bytes) {
  if (bytes.rfind("\x89PNG", 0) == 0) return "image/png";
  if (bytes.rfind("\xff\xd8", 0) == 0) return "image/jpeg";
  if (bytes.rfind("GIF8", 0) == 0) return "image/gif";
  return "application/octet-stream";
}

void addCrudRoutes(DevServer::Impl& impl) {
  impl.post("insert-([A-Za-z_][A-Za-z0-9_]*)", Access::shop,
            [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
              const std::string table = req.matches[1].str();
              if (!tableOf(impl, s, table, "url_post", "insert-")) {
                answer(res, 404, {{"status", "Tabel Tidak Ditemukan"}});
                return;
              }
              auto body = saveBody(req);
              if (!body) {
                answer(res, 400, {{"status", kTidakValid}});
                return;
              }
              StagedPicture picture;
              if (auto refused = stagePicture(impl, s, *body, picture)) {
                answer(res, 400, {{"status", *refused}});
                return;
              }
              Json row = impl.store->insert(s.idToko, table, (*body)["data"]);
              if (!picture.keep()) {
                answer(res, 500, {{"status", kGambarTidakValid}});
                return;
              }
              answer(res, 200, {{"status", "Data Berhasil Disimpan"}, {"data", row}});
            });

  // "update-<table>/<Base64 of the row condition>"; Base64 may hold an encoded "/", so the raw
  // target is split rather than the decoded path.
  impl.post("update-([A-Za-z_][A-Za-z0-9_]*)/.+", Access::shop,
            [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
              const std::string table = req.matches[1].str();
              const auto segments = targetSegments(req.target);
              if (!tableOf(impl, s, table, "url_update", "update-") || segments.size() != 3) {
                answer(res, 404, {{"status", "Tabel Tidak Ditemukan"}});
                return;
              }
              auto id = conditionRow(s, segments[2]);
              auto body = saveBody(req);
              if (!id || !body) {
                answer(res, 400, {{"status", kTidakValid}});
                return;
              }
              StagedPicture picture;
              if (auto refused = stagePicture(impl, s, *body, picture)) {
                answer(res, 400, {{"status", *refused}});
                return;
              }
              auto row = impl.store->update(s.idToko, table, *id, (*body)["data"]);
              if (!row) {
                answer(res, 400, {{"status", kTidakDitemukan}});
                return;
              }
              if (!picture.keep()) {
                answer(res, 500, {{"status", kGambarTidakValid}});
                return;
              }
              answer(res, 200, {{"status", "Data Berhasil Diubah"}, {"data", *row}});
            });

  impl.get("delete-([A-Za-z_][A-Za-z0-9_]*)/.+", Access::shop,
           [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
             const std::string table = req.matches[1].str();
             const auto segments = targetSegments(req.target);
             if (!tableOf(impl, s, table, "url_delete", "delete-") || segments.size() != 3) {
               answer(res, 404, {{"status", "Tabel Tidak Ditemukan"}});
               return;
             }
             auto id = conditionRow(s, segments[2]);
             if (!id) {
               answer(res, 400, {{"status", kTidakValid}});
               return;
             }
             if (!impl.store->remove(s.idToko, table, *id)) {
               answer(res, 400, {{"status", kTidakDitemukan}});
               return;
             }
             answer(res, 200, {{"status", "Data Berhasil Dihapus"}});
           });

  // The image host: a stored picture path ("dokumen-file/...") below the picture folder.
  impl.server.Get("/images/(.+)", [&impl](const httplib::Request& req, httplib::Response& res) {
    auto file = pictureFile(impl.pictures, req.matches[1].str());
    std::error_code ec;
    std::ifstream in;
    if (file && fs::is_regular_file(*file, ec)) in.open(*file, std::ios::binary);
    // A picture nobody uploaded: the demo's own, when the server runs with the demo rows.
    if (auto demo = pictureFile(demoPicturesDir(), req.matches[1].str());
        !in.is_open() && impl.options.demoRows && demo && fs::is_regular_file(*demo, ec))
      in.open(*demo, std::ios::binary);
    if (!in.is_open()) {
      res.status = 404;
      return;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    res.set_content(bytes, contentTypeOf(bytes).c_str());
  });
}

}  // namespace lumora::devserver
