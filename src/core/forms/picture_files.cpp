/*
 * Creates picture files under unused names and loads a chosen picture into the form slots.
 * newPictureFile claims a name by creating an empty file and returns its path; newPictureCopy does
 * this in the documents folder. setSimpanGambar encodes a file into gambar_upload and, once that
 * holds data, points path_gambar and imageadd at the same file, so the three slots describe one
 * picture.
 */
#include "forms/picture_files.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "common/base64.h"
#include "common/clock.h"
#include "common/context.h"

namespace lumora::forms {

namespace fs = std::filesystem;

bool isPictureName(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".jpg" || ext == ".jpeg" || ext == ".png";
}

std::string pictureTooLargeText(std::uintmax_t bytes, std::uintmax_t limit) {
  // The division drops the fraction and ".0" is fixed text, so 5500000 bytes reads "5.0 Mb", the
  // same as the default limit.
  return "Size File " + std::to_string(bytes / (1024 * 1024)) + ".0 Mb. File Terlalu Besar Batas File " +
         std::to_string(limit / (1024 * 1024)) + ".0 Mb";
}

namespace {

constexpr int kLargest = 99999;

// Creates file only when no file of that name exists yet; false when one does.
bool createNew(const fs::path& file) {
  // Cleared so that an EEXIST left by an earlier call cannot be taken for this one's result.
  errno = 0;
  // The "x" mode makes the existence test and the creation one step, so no other writer can take
  // the name in between. Only EEXIST means "try another name"; other failures throw, which stops
  // the caller from running through every number in a folder it cannot write.
  std::FILE* f = std::fopen(file.c_str(), "wbx");
  if (!f) {
    if (errno == EEXIST) return false;
    throw std::runtime_error("cannot make a picture file");
  }
  std::fclose(f);
  return true;
}

}  // namespace

fs::path newPictureFile(const fs::path& dir, Random& random, std::string_view stem, std::string_view extension) {
  std::error_code ec;
  // Success is judged by ec, because the return value is also false when the folder already
  // exists.
  fs::create_directories(dir, ec);
  if (ec) throw std::runtime_error("cannot make the picture folder");
  auto nameOf = [&](int n) { return dir / (std::string(stem) + std::to_string(n) + std::string(extension)); };
  // Drawn names while free ones are plenty; then the first free one, so a full folder still ends.
  for (int tries = 0; tries < 64; ++tries)
    if (fs::path f = nameOf(random.uniform(1, kLargest)); createNew(f)) return f;
  for (int n = 1; n <= kLargest; ++n)
    if (fs::path f = nameOf(n); createNew(f)) return f;
  throw std::runtime_error("no free picture name");
}

fs::path newPictureCopy(Context& ctx) {
  return newPictureFile(ctx.options().documentsDir, ctx.random(), "Gambar_LUMORA_", ".jpg");
}

fs::path cameraFolder(const Context& ctx) {
  fs::path docs = ctx.options().documentsDir;
  // A path with a trailing slash has no filename, and its parent_path only drops the slash. With
  // this step both "/home/u/Documents" and "/home/u/Documents/" lead to
  // "/home/u/.cache/lumora/kamera".
  if (!docs.has_filename()) docs = docs.parent_path();
  return docs.parent_path() / ".cache" / "lumora" / "kamera";
}

bool setSimpanGambar(Context& ctx, const fs::path& file) {
  if (!isPictureName(file)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the picture file");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read the picture file");
  auto& slots = ctx.formSlots;
  slots.gambar_upload = base64encode(bytes);
  // By this point gambar_upload is already overwritten with the empty text, while path_gambar and
  // imageadd keep their earlier values.
  if (slots.gambar_upload.empty()) {
    ctx.ui().toast("Silahkan Anda Take Foto");
    return false;
  }
  slots.path_gambar = file.string();
  slots.imageadd = {{PictureEntry::Kind::file, file.string()}};
  return true;
}

}  // namespace lumora::forms
