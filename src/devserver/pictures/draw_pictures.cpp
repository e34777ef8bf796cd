// lumora-devserver-pictures FIXTURES_DIR OUT_DIR: draws the devserver's own demo pictures at build
// time, every one under the path the app asks the image host for (OUT_DIR/dokumen-file/...):
// an icon for every picture path the fixture layouts name (menu entries, tiles, shop logos) and a
// simple picture for every demo product, menu item, service and worker. The glyphs come from the
// Material Design icon font.
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "common/tile_icons.h"
#include "devserver/codec.h"
#include "devserver/demo_rows.h"
#include "devserver/fixtures.h"

namespace {

using lumora::devserver::Json;
namespace fs = std::filesystem;

const char kIconFont[] = "Material Icons";
const char kIconFontFile[] = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// The path is later joined to the output directory, so one containing ".." is refused to keep the
// files below it. The extension is compared in lower case only: "dokumen-file/a.png" passes,
// "dokumen-file/a.PNG" does not.
bool isPicturePath(const std::string& s) {
  if (s.rfind("dokumen-file/", 0) != 0 || s.find("..") != std::string::npos) return false;
  const auto dot = s.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = s.substr(dot);
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Walks the whole JSON value whatever its keys are called; the set makes a path named in several
// places get drawn once in that pass.
void collectPaths(const Json& v, std::set<std::string>& out) {
  if (v.is_string()) {
    if (isPicturePath(v.get<std::string>())) out.insert(v.get<std::string>());
  } else if (v.is_structured()) {
    for (const auto& child : v) collectPaths(child, out);
  }
}

// A glyph the font draws as one picture; the fallback when the font lacks the name.
QString glyph(const QString& name, const QString& fallback) {
  QFont f(kIconFont);
  f.setPixelSize(64);
  // The font joins a known icon name into one glyph about as wide as the 64 pixel size, while an
  // unknown name is laid out letter by letter and comes out wider than 80. The fallback is
  // returned without being measured.
  const int advance = QFontMetrics(f).horizontalAdvance(name);
  return advance > 0 && advance <= 80 ? name : fallback;
}

QColor colourOf(const std::string& key) {
  static const QColor kColours[] = {QColor(0x02, 0x56, 0xb1), QColor(0x00, 0x96, 0x88), QColor(0xe5, 0x39, 0x35),
                                    QColor(0x8e, 0x24, 0xaa), QColor(0xef, 0x6c, 0x00), QColor(0x2e, 0x7d, 0x32),
                                    QColor(0x00, 0x83, 0x8f), QColor(0x6d, 0x4c, 0x41), QColor(0x3f, 0x51, 0xb5)};
  // The same key gives the same colour throughout a run, and different keys may share one. A hash
  // of 20 with the nine colours gives index 2, the red.
  size_t h = std::hash<std::string>{}(key);
  return kColours[h % (sizeof kColours / sizeof kColours[0])];
}

bool save(const QImage& image, const fs::path& outDir, const std::string& relative) {
  const fs::path file = outDir / relative;
  std::error_code ec;
  // The error code keeps a failure from throwing; a directory that could not be made shows up as
  // save returning false below.
  fs::create_directories(file.parent_path(), ec);
  const bool jpeg = file.extension() == ".jpg" || file.extension() == ".jpeg";
  return image.save(QString::fromStdString(file.string()), jpeg ? "JPG" : "PNG");
}

// A menu icon: the glyph in white on a rounded square of the theme's blues.
QImage menuIcon(const QString& name, const QColor& colour) {
  QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it is cleared first; the corners outside the rounded
  // square stay transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 96, 96);
  g.setColorAt(0, colour.lighter(125));
  g.setColorAt(1, colour);
  QPainterPath box;
  box.addRoundedRect(QRectF(4, 4, 88, 88), 22, 22);
  p.fillPath(box, g);
  QFont f(kIconFont);
  f.setPixelSize(56);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 96, 96), Qt::AlignCenter, name);
  return image;
}

// A catalogue picture: the kind's glyph on a soft ground of its colour, a shade per item.
QImage itemPicture(const QString& name, const QColor& colour, int shade) {
  QImage image(240, 150, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Four shades in turn: the factors are 150, 165, 180 and 195, and shade 4 starts again at 150.
  const QColor base = colour.lighter(150 + (shade % 4) * 15);
  QLinearGradient g(0, 0, 240, 150);
  g.setColorAt(0, base.lighter(115));
  g.setColorAt(1, base);
  p.fillRect(image.rect(), g);
  p.setPen(Qt::NoPen);
  p.setBrush(colour.lighter(110));
  p.drawEllipse(QPointF(120, 72), 52, 52);
  QFont f(kIconFont);
  f.setPixelSize(64);
  p.setFont(f);
  p.setPen(Qt::white);
  // The box runs from y 8 to 136, so its middle lies at 72, the centre of the circle drawn above.
  p.drawText(QRect(0, 8, 240, 128), Qt::AlignCenter, name);
  return image;
}

QString menuGlyph(const std::string& stem) {
  // For each file stem, the preferred glyph name and the one to use when the font lacks it. A stem
  // not listed gets "apps".
  static const std::map<std::string, std::pair<const char*, const char*>> kGlyphs = {
      {"dashboard", {"dashboard", "dashboard"}},
      {"data_usaha", {"storefront", "store"}},
      {"jasa", {"handyman", "build"}},
      {"kategori", {"category", "label"}},
      {"laba_rugi", {"trending_up", "show_chart"}},
      {"laporan_keuangan", {"assessment", "insert_chart"}},
      {"master", {"inventory_2", "folder"}},
      {"member", {"card_membership", "people"}},
      {"menu", {"restaurant_menu", "restaurant"}},
      {"montir", {"engineering", "build"}},
      {"pekerja", {"badge", "person"}},
      {"pelanggan", {"contact_page", "contacts"}},
      {"pemasukan", {"savings", "attach_money"}},
      {"pengeluaran", {"payments", "money_off"}},
      {"pengiriman", {"local_shipping", "local_shipping"}},
      {"produk", {"inventory", "shopping_basket"}},
      {"produk_masuk", {"move_to_inbox", "archive"}},
      {"profil", {"account_circle", "person"}},
      {"resubmit", {"cloud_upload", "cloud_upload"}},
      {"saldo_kas", {"account_balance_wallet", "account_balance"}},
      {"sales", {"support_agent", "record_voice_over"}},
      {"service", {"build", "build"}},
      {"startwork", {"fingerprint", "work"}},
      {"suplier", {"factory", "business"}},
      {"status_rental", {"event_available", "event"}},
      {"sync", {"sync", "sync"}},
      {"teknisi", {"construction", "build"}},
      {"transaksi", {"receipt_long", "receipt"}},
  };
  auto it = kGlyphs.find(stem);
  if (it == kGlyphs.end()) return glyph("apps", "apps");
  return glyph(it->second.first, it->second.second);
}

QString categoryGlyph(const std::string& category) {
  // Keys are category names exactly as the demo rows spell them; a name not listed, and the empty
  // one for rows without a category, get the shopping bag.
  static const std::map<std::string, std::pair<const char*, const char*>> kGlyphs = {
      {"Minuman", {"local_drink", "local_drink"}},
      {"Makanan Ringan", {"cookie", "fastfood"}},
      {"Sembako", {"rice_bowl", "kitchen"}},
      {"Perlengkapan Mandi", {"soap", "bathtub"}},
      {"Kebutuhan Rumah", {"cleaning_services", "home"}},
      {"Alat Tulis", {"edit", "edit"}},
      {"Makanan", {"restaurant", "restaurant"}},
      {"Camilan", {"bakery_dining", "fastfood"}},
  };
  auto it = kGlyphs.find(category);
  if (it == kGlyphs.end()) return glyph("shopping_bag", "local_mall");
  return glyph(it->second.first, it->second.second);
}

// A number comes back as its digits, so an id stored as 3 in one table and as "3" in another still
// compare equal. A missing key gives the empty text, which isPicturePath refuses.
std::string text(const Json& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lumora-devserver-pictures FIXTURES_DIR OUT_DIR\n");
    return 2;
  }
  // Has to be set before QGuiApplication is constructed, which is when the platform plugin is
  // chosen. Offscreen lets the tool run without a display; a value already set by the caller is
  // kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // The font file is loaded only when the system does not already offer the family;
  // addApplicationFont returns -1 on failure. Without the font, the names would be drawn as plain
  // words.
  if (!QFontDatabase::families().contains(kIconFont) && QFontDatabase::addApplicationFont(kIconFontFile) < 0) {
    std::fprintf(stderr, "lumora-devserver-pictures: the Material Design icon font is missing (scripts/setup installs it)\n");
    return 1;
  }
  const fs::path fixturesDir = argv[1];
  const fs::path outDir = argv[2];
  int written = 0;
  try {
    // Every picture path the fixture files name: menu icons, tiles, shop logos.
    std::set<std::string> paths;
    for (const auto& entry : fs::directory_iterator(fixturesDir)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      // A file that is not valid JSON throws here and ends the run with code 1 through the catch
      // below.
      collectPaths(Json::parse(in), paths);
    }
    for (const auto& path : paths) {
      const std::string stem = fs::path(path).stem().string();
      // Shop logos get a colour from their file name, so shops can be told apart; other paths get
      // the one blue and a glyph chosen by their stem.
      const bool logo = path.rfind("dokumen-file/toko/", 0) == 0;
      const QImage image = logo ? menuIcon(glyph("storefront", "store"), colourOf("toko" + stem))
                                : menuIcon(menuGlyph(stem), QColor(0x02, 0x56, 0xb1));
      // save's true or false adds 1 or 0, so a picture that could not be written lowers the count
      // without stopping the run.
      written += save(image, outDir, path);
    }
    // The tiles' own pictures, at the path the image host reads once the request is decoded.
    for (const char* path : lumora::kTileIcons)
      written += save(menuIcon(menuGlyph(fs::path(path).stem().string()), QColor(0x02, 0x56, 0xb1)), outDir,
                      lumora::devserver::percentDecode(path));
    // The demo rows' pictures: products by their category, menu items, services and workers.
    const auto fixtures = lumora::devserver::loadFixtures(fixturesDir);
    for (const auto& shop : fixtures.shops) {
      const int64_t idToko = shop["id"].get<int64_t>();
      const auto rows = lumora::devserver::demoRows(idToko, fixtures.wordOfShop(idToko));
      // Category id to name, gathered before the tables are walked because product rows carry only
      // the id.
      std::map<std::string, std::string> categories;
      if (auto it = rows.find("m_kategori_produk"); it != rows.end())
        for (const auto& k : it->second) categories[text(k, "id")] = text(k, "nama_kategori_produk");
      for (const auto& [table, list] : rows) {
        // Starts again for each table and grows with each picture, not each row, so neighbouring
        // pictures of a table differ in shade.
        int shade = 0;
        for (const auto& row : list) {
          for (const char* column : {"gambar", "foto"}) {
            const std::string path = text(row, column);
            if (!isPicturePath(path)) continue;
            // count is asked first because operator[] alone would add an empty category for an
            // unknown id.
            std::string kind = categories.count(text(row, "id_kategori_produk")) ? categories[text(row, "id_kategori_produk")] : "";
            QString name = categoryGlyph(kind);
            // Both suffixes are eight characters long; the size test comes first because size() -
            // 8 would wrap around for a shorter table name.
            if (table.size() >= 8 && table.compare(table.size() - 8, 8, "_service") == 0) {
              name = glyph("build", "build");
              kind = "service";
            } else if (table.size() >= 8 && table.compare(table.size() - 8, 8, "_teknisi") == 0) {
              name = glyph("person", "person");
              kind = "teknisi";
            }
            // The first two letters of the table name are part of the colour key, so the same
            // category may get another colour in a table with another beginning.
            written += save(itemPicture(name, colourOf(kind + table.substr(0, 2)), shade++), outDir, path);
          }
        }
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumora-devserver-pictures: %s\n", e.what());
    return 1;
  }
  // Reached only when nothing above threw. The number counts successful saves, so a path drawn
  // twice counts twice.
  std::ofstream(outDir / "drawn.stamp") << written << " pictures\n";
  std::printf("lumora-devserver-pictures: %d pictures in %s\n", written, outDir.string().c_str());
  return 0;
}
