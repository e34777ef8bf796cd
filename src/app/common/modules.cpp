#include "app/common/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>

#include "common/log.h"

// QtGui's own holder of the context every OpenGL context shares with (QOpenGLContext::globalShareContext
// reads it); Qt fills it at start for Qt::AA_ShareOpenGLContexts.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace lumora::app::modules {
namespace {

// The web engine draws its pages through OpenGL contexts it shares with Qt's own, and checks for the
// shared context as it loads. Asked for at start (Qt::AA_ShareOpenGLContexts), Qt makes that context
// with the application object, which loads the OpenGL drivers into every start; it is made here the
// same way instead, just before the engine first loads.
void shareOpenGLContexts() {
  if (qt_gl_global_share_context()) return;
  auto* shared = new QOpenGLContext;
  shared->setFormat(QSurfaceFormat::defaultFormat());
  shared->create();  // without OpenGL (no driver) the engine draws its pages in software, as before
  qt_gl_set_global_share_context(shared);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  qAddPostRoutine([] {
    delete qt_gl_global_share_context();
    qt_gl_set_global_share_context(nullptr);
  });
}

// The functions found so far, kept with the application object (a module is never unloaded).
class Loaded : public QObject {
 public:
  explicit Loaded(QObject* parent) : QObject(parent) { setObjectName("lumoraModules"); }
  QHash<QString, QFunctionPointer> functions;
  QHash<QString, bool> failed;  // modules that could not be loaded: tried once
};

Loaded& loaded() {
  QObject* app = QCoreApplication::instance();
  auto* found = app->findChild<Loaded*>("lumoraModules", Qt::FindDirectChildrenOnly);
  return found ? *found : *new Loaded(app);
}

// Beside the program, then where the build puts them.
QStringList folders() {
  QStringList out{QCoreApplication::applicationDirPath(), QCoreApplication::applicationDirPath() + "/modules"};
#ifdef LUMORA_MODULE_DIR
  out << QStringLiteral(LUMORA_MODULE_DIR);
#endif
  return out;
}

QLabel* missing(const QString& what, QWidget* parent) {
  auto* label = new QLabel(what + " Tidak Tersedia", parent);
  label->setObjectName("moduleMissing");
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

QFunctionPointer function(const QString& module, const char* name) {
  Loaded& l = loaded();
  const QString key = module + "/" + name;
  if (auto it = l.functions.constFind(key); it != l.functions.constEnd()) return *it;
  if (l.failed.value(module)) return nullptr;
  QString error;
  for (const QString& folder : folders()) {
    const QString file = QDir(folder).filePath("liblumora_" + module + ".so");
    if (!QFile::exists(file)) continue;
    QLibrary lib(file);
    // Every symbol bound now: a module that does not fit the program fails here, not when called.
    lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!lib.load()) {
      error = lib.errorString();
      continue;
    }
    if (QFunctionPointer f = lib.resolve(name)) {
      l.functions.insert(key, f);
      return f;
    }
    error = lib.errorString();
  }
  logLine("module " + module.toStdString() + " not loaded: " + (error.isEmpty() ? "not found" : error.toStdString()));
  l.failed.insert(module, true);
  return nullptr;
}

QWidget* webView(const QString& url, QWidget* parent) {
  using Make = QWidget* (*)(const QString&, QWidget*);
  shareOpenGLContexts();
  if (auto make = reinterpret_cast<Make>(function("web", "lumora_web_view"))) return make(url, parent);
  return missing("WebView", parent);
}

QList<CameraDevice> cameras() {
  using List = void (*)(QList<CameraDevice>*);
  QList<CameraDevice> out;
  if (auto list = reinterpret_cast<List>(function("camera", "lumora_camera_list"))) list(&out);
  return out;
}

CameraControl* openCamera(const CameraDevice& device, CameraFeed* feed) {
  using Open = CameraControl* (*)(const CameraDevice&, CameraFeed*);
  if (auto open = reinterpret_cast<Open>(function("camera", "lumora_camera_open"))) return open(device, feed);
  return nullptr;
}

QWidget* monthChart(const MonthBars& bars, QWidget* parent) {
  using Make = QWidget* (*)(const MonthBars&, QWidget*);
  if (auto make = reinterpret_cast<Make>(function("charts", "lumora_month_chart"))) return make(bars, parent);
  return missing("Grafik", parent);
}

QWidget* pdfPreview(const QByteArray& bytes, std::function<void(int)> ready, QWidget* parent) {
  using Make = QWidget* (*)(const QByteArray&, const std::function<void(int)>&, QWidget*);
  if (auto make = reinterpret_cast<Make>(function("pdf", "lumora_pdf_preview"))) return make(bytes, ready, parent);
  QLabel* label = missing("PDF", parent);
  QTimer::singleShot(0, label, [ready] { ready(0); });
  return label;
}

PositionSource* positionSource() {
  using Make = PositionSource* (*)();
  if (auto make = reinterpret_cast<Make>(function("position", "lumora_position_source"))) return make();
  return nullptr;
}

PictureFetcher* pictureFetcher(QObject* parent) {
  using Make = PictureFetcher* (*)(QObject*);
  if (auto make = reinterpret_cast<Make>(function("network", "lumora_picture_fetcher"))) return make(parent);
  return nullptr;
}

std::optional<ConnectionKind> networkConnection(bool loadBackend) {
  using Read = void (*)(bool, std::optional<ConnectionKind>*);
  std::optional<ConnectionKind> out;
  if (auto read = reinterpret_cast<Read>(function("network", "lumora_network_connection"))) read(loadBackend, &out);
  return out;
}

bool watchReachability(QObject* context, const std::function<void()>& back) {
  using Watch = bool (*)(QObject*, const std::function<void()>&);
  if (auto watch = reinterpret_cast<Watch>(function("network", "lumora_watch_reachability")))
    return watch(context, back);
  return false;
}

}  // namespace lumora::app::modules
