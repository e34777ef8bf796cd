/*
 * Tests how a chosen or taken picture becomes a file and then part of the form. newPictureFile
 * finds a free name from a random number, newPictureCopy and cameraFolder say where such files go,
 * and setSimpanGambar checks a file and fills the slots for upload, preview and list. ListedRandom
 * hands out numbers fixed in advance, so name collisions can be forced.
 */
#include "forms/picture_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/base64.h"
#include "support/listed_random.h"
#include "support/test_context.h"

namespace lumora::forms {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight after.
void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using lumora::testing::ListedRandom;

TEST(PictureFiles, PictureNamesAreTheThreeLowerCaseExtensions) {
  for (const char* name : {"a.jpg", "/x/y/b.jpeg", "c.png", "d.tar.png"}) EXPECT_TRUE(isPictureName(name)) << name;
  for (const char* name : {"a.JPG", "b.Png", "c.gif", "d", "jpg", "e.jpg.txt", "f.jpe"})
    EXPECT_FALSE(isPictureName(name)) << name;
}

TEST(PictureFiles, TooLargeTextCutsTheSizeToWholeMebibytes) {
  // The size is cut, not rounded: 12.7 becomes 12.0. One byte above the limit therefore shows the
  // same 5.0 on both sides.
  EXPECT_EQ(pictureTooLargeText(static_cast<std::uintmax_t>(12.7 * 1024 * 1024)),
            "Size File 12.0 Mb. File Terlalu Besar Batas File 5.0 Mb");
  EXPECT_EQ(pictureTooLargeText(kMaxPictureBytes + 1), "Size File 5.0 Mb. File Terlalu Besar Batas File 5.0 Mb");
  EXPECT_EQ(kMaxPictureBytes, 5242880u);
  EXPECT_EQ(pictureTooLargeText(10 * 1024 * 1024 + 1, 10 * 1024 * 1024),
            "Size File 10.0 Mb. File Terlalu Besar Batas File 10.0 Mb");
}

TEST(PictureFiles, ANewFileNeverTakesATakenName) {
  lumora::testing::TempDir dir;
  ListedRandom random({42, 42, 7});
  fs::path first = newPictureFile(dir.path() / "Documents", random, "Gambar_LUMORA_", ".jpg");
  EXPECT_EQ(first, dir.path() / "Documents" / "Gambar_LUMORA_42.jpg");
  writeFile(first, "earlier");
  fs::path second = newPictureFile(dir.path() / "Documents", random, "Gambar_LUMORA_", ".jpg");
  EXPECT_EQ(second.filename(), "Gambar_LUMORA_7.jpg");  // 42 drawn again, then 7
  EXPECT_EQ(readFile(first), "earlier");

  // A number that is always drawn and always taken still ends in a free name.
  ListedRandom stuck({1});
  fs::path third = newPictureFile(dir.path() / "k", stuck, "K", ".png");
  // The test never writes K1.png, yet the second call treats it as taken, so newPictureFile claims
  // the name itself. It then goes on to 2, since drawing again would give 1 without end.
  fs::path fourth = newPictureFile(dir.path() / "k", stuck, "K", ".png");
  EXPECT_EQ(third.filename(), "K1.png");
  EXPECT_EQ(fourth.filename(), "K2.png");
}

TEST(PictureFiles, CopiesGoToTheDocumentsFolderAndShotsBesideIt) {
  lumora::testing::TestContext t;
  fs::path copy = newPictureCopy(*t);
  EXPECT_EQ(copy.parent_path(), t.documentsDir());
  EXPECT_TRUE(copy.filename().string().starts_with("Gambar_LUMORA_"));
  EXPECT_EQ(copy.extension(), ".jpg");
  EXPECT_EQ(cameraFolder(*t), t.dir.path() / "home" / ".cache" / "lumora" / "kamera");
}

TEST(PictureFiles, SetSimpanGambarAcceptsAPictureFileForTheForm) {
  lumora::testing::TestContext t;
  auto& slots = t->formSlots;
  const fs::path jpg = t.dir.path() / "shot.jpg";
  // The blank after \xe0 ends the escape; without it the b of bytes would be read as another hex
  // digit. The 10 counts four raw bytes and six characters.
  writeFile(jpg, std::string("\xff\xd8\xff\xe0 bytes", 10));
  EXPECT_TRUE(setSimpanGambar(*t, jpg));
  EXPECT_EQ(base64decode(slots.gambar_upload), readFile(jpg));
  EXPECT_EQ(slots.path_gambar, jpg.string());
  EXPECT_EQ(slots.imageadd, (std::vector<PictureEntry>{{PictureEntry::Kind::file, jpg.string()}}));

  // Another name changes nothing, the file is not even read.
  const std::string before = slots.gambar_upload;
  // Neither file was created, so returning false without throwing shows that the name is checked
  // before the file is opened. missing.png at the end has an accepted name and does throw.
  EXPECT_FALSE(setSimpanGambar(*t, t.dir.path() / "shot.JPG"));
  EXPECT_FALSE(setSimpanGambar(*t, t.dir.path() / "shot.gif"));
  EXPECT_EQ(slots.gambar_upload, before);
  EXPECT_EQ(slots.path_gambar, jpg.string());

  // An empty picture empties the upload text, keeps the preview and asks for a shot.
  const fs::path empty = t.dir.path() / "empty.png";
  writeFile(empty, "");
  EXPECT_FALSE(setSimpanGambar(*t, empty));
  EXPECT_EQ(slots.gambar_upload, "");
  EXPECT_EQ(slots.path_gambar, jpg.string());
  EXPECT_EQ(slots.imageadd.size(), 1u);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Silahkan Anda Take Foto"});

  EXPECT_THROW(setSimpanGambar(*t, t.dir.path() / "missing.png"), std::runtime_error);
}

}  // namespace
}  // namespace lumora::forms
