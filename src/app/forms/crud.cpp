#include "app/forms/crud.h"

#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"

namespace lumora::app {

// The generated forms that own these saves are not part of this build yet: the button opens the clear
// "not available yet" page, and done runs when the user closes it.
void SimpanCrud(Context& ctx, const QString& table, QWidget* context, std::function<void()> done) {
  Navigate(context, new PlaceholderPage(ctx, "simpan_" + table, "SimpanCrud", "Simpan Data"), std::move(done));
}

void UpdateCrud(Context& ctx, const QString& table, QWidget* context, const nlohmann::ordered_json& id,
                std::function<void()> done) {
  auto* page = new PlaceholderPage(ctx, "simpan-edit_" + table, "UpdateCrud", "Edit Data");
  page->isi = id;
  Navigate(context, page, std::move(done));
}

}  // namespace lumora::app
