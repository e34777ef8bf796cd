#pragma once
// The small picture widgets of the picture fields and the camera screen.
#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include "forms/set_text_edit_controller.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// A picture stretched over its box inside a padding; a button when clickable (Enter and Space press
// it), else a plain picture that takes no focus.
class PictureTile : public QAbstractButton {
  Q_OBJECT
 public:
  PictureTile(const QImage& picture, QSize box, int padding, bool clickable, QWidget* parent = nullptr);
  const QImage& picture() const { return picture_; }
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage picture_;
  int padding_;
};

// A picture as wide as its place, as high as its shape makes it (up to a limit), filling the box.
class CoverPicture : public QWidget {
  Q_OBJECT
 public:
  explicit CoverPicture(const QImage& picture, QWidget* parent = nullptr);
  const QImage& picture() const { return picture_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override { return {400, heightForWidth(400)}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage picture_;
};

// One view of the form's picture preview: a label line at size 16, a picture file across the width,
// or a 100 by 100 thumbnail of a Base64 picture (padding 10).
QWidget* pictureEntryView(const forms::PictureEntry& entry);

}  // namespace lumora::app
