/*
 * Draws a picture in memory, encodes it as PNG once and serves those bytes from a background
 * thread, next to an oversized variant and a reply that is no image. The constructor sets up the
 * bytes and routes before the thread starts, so handlers read them without a lock. The counters
 * are atomic because handlers change them while the test reads them.
 */
#pragma once
// A loopback HTTP server that hands out one picture, for tests of network pictures.
#include <httplib.h>

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace lumora::testing {

// A finished-looking product photo: a warm gradient with a white shopping bag.
inline QImage productPicture(int side = 240) {
  // A new QImage has uninitialised pixels; the gradient fill below covers them all.
  QImage img(side, side, QImage::Format_ARGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, side, side);
  g.setColorAt(0, QColor(0xff, 0xb7, 0x4d));
  g.setColorAt(1, QColor(0xe6, 0x51, 0x00));
  p.fillRect(img.rect(), g);
  // Coordinates are laid out for a side of 240 and scaled: side 120 gives s = 0.5, so the bag
  // starts at x = 35.
  double s = side / 240.0;
  QPainterPath bag;
  bag.addRoundedRect(QRectF(70 * s, 95 * s, 100 * s, 95 * s), 10 * s, 10 * s);
  p.fillPath(bag, Qt::white);
  p.setPen(QPen(Qt::white, 9 * s, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Angles are in sixteenths of a degree, so this is the upper half of the ellipse, its ends
  // meeting the bag's top edge at y = 95.
  p.drawArc(QRectF(92 * s, 60 * s, 56 * s, 70 * s), 0, 180 * 16);
  p.setPen(QPen(QColor(0xe6, 0x51, 0x00), 7 * s, Qt::SolidLine, Qt::RoundCap));
  p.drawPoint(QPointF(98 * s, 118 * s));
  p.drawPoint(QPointF(142 * s, 118 * s));
  return img;
}

inline std::string pngBytes(const QImage& img) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes.toStdString();
}

class PictureServer {
 public:
  PictureServer() {
    png_ = pngBytes(productPicture());
    server_.Get("/produk.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_header("Cache-Control", "max-age=3600");
      res.set_content(png_, "image/png");
    });
    // The picture with 26 MiB of padding behind it: still a picture to a decoder, too large to take.
    server_.Get("/besar.png", [this](const httplib::Request&, httplib::Response& res) {
      const size_t total = 26u << 20;
      res.set_content_provider(total, "image/png", [this](size_t offset, size_t length, httplib::DataSink& sink) {
        // Called repeatedly with a growing offset: each call sends at most 64 KiB, PNG bytes while
        // offset + i is inside png_ and zeros after that, up to 27262976 bytes in total.
        std::string chunk(std::min<size_t>(length, 64 * 1024), '\0');
        for (size_t i = 0; i < chunk.size() && offset + i < png_.size(); ++i) chunk[i] = png_[offset + i];
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get("/bukan-gambar.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>no</html>", "text/html");
    });
    server_.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests; });
    server_.set_keep_alive_max_count(1);  // no idle connection holds stop() up
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The wait that follows keeps the constructor from returning before the server runs, so a test
    // can request at once.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~PictureServer() { stop(); }
  // A test may call this early; the destructor's second call then finds nothing to join.
  void stop() {
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  QString url(const QString& path) const { return QString("http://127.0.0.1:%1%2").arg(port_).arg(path); }
  std::atomic<int> hits{0};      // of /produk.png
  std::atomic<int> requests{0};  // of any address

 private:
  httplib::Server server_;
  std::thread thread_;
  std::string png_;
  int port_ = 0;
};

}  // namespace lumora::testing
