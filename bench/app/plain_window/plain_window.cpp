// The baseline of bench/app/start_up: a plain Qt Widgets window with a label and a button, shown
// and left to the event loop, as small as a Qt Widgets program gets.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  auto* col = new QVBoxLayout(&window);
  col->addWidget(new QLabel("Login"));
  col->addWidget(new QPushButton("Masuk"));
  window.resize(1366, 768);
  window.show();
  return QApplication::exec();
}
