#include "app/forms/crud.h"

#include "common/log.h"

namespace lumora::app {

// The generated forms that own these saves are not part of this build; no form can reach them yet.
void SimpanCrud(Context&, const QString& table, QWidget*, std::function<void()> done) {
  logLine("SimpanCrud: generated forms are not available for " + table.toStdString());
  if (done) done();
}

void UpdateCrud(Context&, const QString& table, QWidget*, const nlohmann::ordered_json&, std::function<void()> done) {
  logLine("UpdateCrud: generated forms are not available for " + table.toStdString());
  if (done) done();
}

}  // namespace lumora::app
