#pragma once
// Bantuan: the help pages: a search field (form slot 1) and the questions of the application-wide
// BantuanProvider, 18 a page, the next page asked for when the list is scrolled to its end; a tap
// opens the entry's answer in a dialog. The page loads nothing by itself: it shows what the provider
// holds until a search runs.
#include <QWidget>
#include <nlohmann/json.hpp>
#include <vector>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class Bantuan : public QWidget {
  Q_OBJECT
 public:
  explicit Bantuan(Context& ctx, QWidget* parent = nullptr);
  ~Bantuan() override;

  QLineEdit* searchField() const { return search_; }
  QScrollArea* list() const { return scroll_; }
  // The rows drawn at the last build.
  int drawnRows() const { return drawn_; }
  QWidget* loadingMark() const { return loading_; }
  // The cancel icon: the search text emptied, the unfiltered list read again.
  void cancelSearch();

  // bantuan.onAddData: the dialog of one entry, its answer read from the server.
  static void onAddData(Context& ctx, QWidget* context, const nlohmann::ordered_json& entry);

 private:
  void redraw();
  // The scroll listener: at the end of a list of more than 17 rows, the next page.
  void atEnd();

  Context& ctx_;
  QLineEdit* search_;
  QWidget* loading_;
  QScrollArea* scroll_;
  QVBoxLayout* rows_;
  std::vector<nlohmann::ordered_json> shown_;  // the entries drawn, in order
  int drawn_ = 0;
  int listener_ = 0;
};

}  // namespace lumora::app
