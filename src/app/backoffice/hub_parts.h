#pragma once
// What the two back-office hubs share: the band of total cards over a gradient and the column of
// entry rows, each row a tap that opens its entry.
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/common/fitted_label.h"

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

struct HubCard {
  QString title;    // "Total Pemasukan"
  QString picture;  // an application asset; a missing one paints the theme's gradient instead
  QString name;     // the card's objectName; its amount label is name + "Amount"
};

// The band of total cards, height high, in a horizontal scroll: each card's amount label is answered in
// amounts, in card order, empty until set.
QWidget* hubBand(Context& ctx, const std::vector<HubCard>& cards, int height, std::vector<FittedLabel*>& amounts);

// One row per entry ("label" bold, "isi" under it, the hub's icon at the left), divided by lines; a tap,
// Enter or Space runs onTap with the entry's index. Answers the rows in entry order.
std::vector<QWidget*> hubEntryRows(Context& ctx, const nlohmann::ordered_json& entries, QVBoxLayout* column,
                                   const QString& namePrefix, const std::function<void(int)>& onTap);

}  // namespace lumora::app
