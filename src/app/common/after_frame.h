#pragma once
#include <QObject>

namespace lumora::app {
// Qt posts a window's repaint request at low priority: an event posted at this one comes behind a
// repaint already asked for, so the frame a step shows is not held up by the work it carries.
inline constexpr int kBehindRepaint = Qt::LowEventPriority - 1;

// o let go (as deleteLater does) once the window has painted what it has pending: a page switched
// away from goes after the frame that shows the page that took its place.
void deleteAfterFrame(QObject* o);
}  // namespace lumora::app
