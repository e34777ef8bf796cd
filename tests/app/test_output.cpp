/*
 * Gives screen tests a file path in an output directory created beforehand.
 */
#include <QDir>

#include "support/app_fixture.h"

namespace lumora::testing {

QString testOutput(const QString& name) {
  QDir().mkpath(LUMORA_TEST_OUTPUT_DIR);
  return QString(LUMORA_TEST_OUTPUT_DIR) + "/" + name;
}

}  // namespace lumora::testing
