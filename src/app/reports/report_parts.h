#pragma once
// What the report screens share: the way back of a bar that shows a title only (in the content pane
// of the page of menus nothing more shows, but pushed as a page the bar gets a back arrow and Escape
// leaves) and the transparent vertical scroll of their bodies.
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "reports/report_table.h"

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace lumora {
class Context;
}

namespace lumora::app {

class TitleBar;

// ColorBarr3 with a back arrow that shows only while screen is a page pushed above another.
TitleBar* reportTitleBar(const Context& ctx, const QString& title, QWidget* screen);

// A frameless scroll area named name over a transparent body (named name + "Body") whose column it
// answers in list; it scrolls up and down only.
QScrollArea* reportScroll(const QString& name, QVBoxLayout** list);

// A drop-down named name over options ("_!_"-joined) on slot, titled judul, showing the slot's text.
QWidget* reportDropDown(Context& ctx, const QString& slot, const QString& options, const QString& judul,
                        const char* name);

// The body of a date-range filter screen: reportScroll with the column's side margins, a gap of 20 and
// the start and end date fields ("tanggalMulai", "tanggalBerakhir") on date slots "1" and "2".
QScrollArea* dateFilterBody(Context& ctx, const QString& name, int side, QVBoxLayout** list);
// Its foot: a gap of 20, "Lihat Data", a gap of 20, the paper drop-down, "Cetak Data", a gap of 50.
void dateFilterFoot(Context& ctx, QWidget* screen, QVBoxLayout* list, std::function<void()> lihat,
                    std::function<void()> cetak);

// The table of a filter screen's "Lihat Data" or "Cetak Data": refusal (when not empty) or a range of
// date slots "1" and "2" that ends before it starts warns and reads nothing; else read runs under the
// wait dialog, which closes on every outcome (a failed read warns "Terjadi Kesalahan").
std::optional<reports::ReportTable> readReportTable(Context& ctx, QWidget* screen, const char* where,
                                                    const std::function<reports::ReportTable()>& read,
                                                    const std::string& refusal = "");

}  // namespace lumora::app
