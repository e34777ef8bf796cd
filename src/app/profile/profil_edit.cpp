/*
 * Edits the shop's data through form slots: five text fields, and four region lists in which each
 * level depends on the pick above it. The constructor fills the slots from ctx.akun, lays out an
 * empty place per region and queues the first reload, which reads the levels from the top down. A
 * pick stores its choice and reloads only the levels below. SimpanProfil checks the slots, asks
 * for confirmation, saves, and closes the dialog on success.
 */
#include "app/profile/profil_edit.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/text_view.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/profile/profile_widgets.h"
#include "common/context.h"
#include "profile/profil.h"

namespace lumora::app {

using profile::Region;

ProfilEdit::ProfilEdit(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("ProfilEdit");
  auto& a = ctx.akun;
  // The drop-down slots start from the shop's region names (the text slots through their fields).
  const std::string names[] = {a.nama_provinsi, a.nama_kabupaten, a.nama_kecamatan, a.nama_kelurahan};
  // names is indexed by the enum's value, so its order must stay provinsi, kabupaten, kecamatan,
  // kelurahan. reload later reads these slots to preselect each list, hence they are set before it
  // runs.
  for (Region r : profile::kRegions) ctx.formSlots.setSpinnertxt(profile::levelOf(r).slot, names[static_cast<int>(r)]);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(ColorBarr(ctx, "EDIT PROFIL " + QString::fromStdString(a.nama_jenis_usaha).toUpper()));
  auto* scroll = new QScrollArea;
  scroll->setObjectName("profilEditScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget;
  body->setObjectName("profilEditBody");
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(10, 8, 10, 0);
  col->setSpacing(6);
  struct Field {
    const char *slot, *label, *kind;
    const std::string& initial;
  };
  // Slot numbers start at 1 and fields_ at 0: slot "3" is fields_[2], which is the shift field()
  // makes. A new field has to keep both sequences in step.
  const Field fields[] = {{"1", "* Nama Pemilik", "varchar", a.nama_pemilik},
                          {"2", "* Email", "email", a.email},
                          {"3", "* No Telepon", "tlp", a.tlp},
                          {"4", "* Nama Unit Usaha", "varchar", a.nama_jenis_usaha},
                          {"5", "* Alamat", "varchar", a.alamat}};
  for (size_t i = 0; i < std::size(fields); ++i) {
    fields_[i] = EditTextOtomatis(ctx, fields[i].slot, fields[i].label, false, QString::fromStdString(fields[i].initial),
                                  fields[i].kind);
    col->addWidget(fields_[i]);
  }
  for (Region r : profile::kRegions) {
    auto* place = new QWidget;
    place->setObjectName(QString("regionPlace") + profile::levelOf(r).slot);
    auto* box = new QVBoxLayout(place);
    box->setContentsMargins(0, 0, 0, 0);
    // The place stays in the column for good and only its content changes, so a level keeps its
    // position whichever list arrives first.
    places_[static_cast<size_t>(r)] = place;
    col->addWidget(place);
  }
  col->addWidget(Margin(10));
  QWidget* button = Button(ctx, this, "", "Simpan", [this] { guarded(ctx_, "SimpanProfil", [&] { SimpanProfil(); }); });
  // Button returns a widget that contains the push button, so the button itself is looked up for
  // the name, the Enter key and the tab order.
  simpan_ = button->findChild<QPushButton*>();
  simpan_->setObjectName("simpanProfil");
  simpan_->setAutoDefault(true);  // Enter presses it, as Space does
  col->addWidget(button);
  col->addWidget(Margin(20));
  col->addStretch();
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);
  QPointer<ProfilEdit> self(this);
  // Read once the dialog shows, so it opens at once and its progress indicators turn.
  QTimer::singleShot(0, this, [self] {
    if (self) self->reload(Region::provinsi);
  });
}

void ProfilEdit::showLevel(Region r, QWidget* w) {
  QLayout* box = places_[static_cast<size_t>(r)]->layout();
  // Deletes the level's former spinner or indicator at once. spinners_ holds QPointers, so its
  // entry turns null by itself while the new list loads.
  removeAll(box);
  box->addWidget(w);
}

void ProfilEdit::reload(Region from) {
  // The number tells a running reload that it has been overtaken. If reload(provinsi) runs as 1
  // and a pick starts reload(kabupaten) as 2 during a read, the first finds 1 != 2 when that read
  // returns and stops without drawing.
  const int mine = ++generation_;
  QPointer<ProfilEdit> self(this);
  // All levels concerned lose their old lists before the first read, so no choice belonging to the
  // former parent region can still be picked.
  for (int i = static_cast<int>(from); i < 4; ++i) {
    auto* progress = new CircularProgress;
    progress->setObjectName("regionLoading");
    showLevel(static_cast<Region>(i), progress);
  }
  for (int i = static_cast<int>(from); i < 4; ++i) {
    const Region r = static_cast<Region>(i);
    std::vector<forms::OptionChoice> choices;
    ++loading_;
    const bool read = guarded(ctx_, "region list", [&] { choices = profile::loadRegion(ctx_, r); });
    if (!self) return;
    // Counted down before the test below, so overtaken and failed reads leave the counter
    // balanced; self is tested earlier because the counter is a member.
    --loading_;
    if (mine != generation_ || !read) return;
    const auto& level = profile::levelOf(r);
    const QString slot = level.slot;
    auto* spinner = new Spinner(ctx_, std::move(choices), QString::fromStdString(ctx_.formSlots.getSpinnertxt(level.slot)),
                                slot, level.label, [this, r](const forms::OptionChoice& choice) {
                                  // The pick is stored first, as the reload of the lower levels
                                  // reads their lists from the context. After a kelurahan there is
                                  // nothing below to load.
                                  profile::pickRegion(ctx_, r, choice);
                                  if (Spinner* picked = spinners_[static_cast<size_t>(r)])
                                    picked->setValue(QString::fromStdString(choice.text));
                                  if (r == Region::kelurahan) return;
                                  // The levels below are made again once the pick has returned.
                                  QPointer<ProfilEdit> self(this);
                                  QTimer::singleShot(0, this, [self, r] {
                                    if (self) self->reload(static_cast<Region>(static_cast<int>(r) + 1));
                                  });
                                });
    spinner->setObjectName(QString("regionSpinner") + level.slot);
    spinners_[static_cast<size_t>(r)] = spinner;
    showLevel(r, spinner);
  }
  // The levels change the tab order as they come: the save button stays last.
  setTabOrder(spinners_[3] ? static_cast<QWidget*>(spinners_[3]) : fields_[4], simpan_);
}

void ProfilEdit::SimpanProfil() {
  // Entries are checked before the question is asked, so the user never confirms a form that would
  // then be refused.
  if (auto refusal = profile::profilRefusal(ctx_)) {
    ctx_.ui().toast(*refusal);
    return;
  }
  QPointer<ProfilEdit> self(this);
  showAlertDialogProses(this, "Yakin Menyimpan Data ?", [self] {
    if (!self) return;
    // The question is closed before the save starts, which leaves the form's own dialog as the one
    // Finish closes later.
    popDialog(self);
    bool saved = false;
    // The namespace is needed: a plain SimpanProfil here would mean this class's method and ask
    // again. self is tested once more afterwards, since the form may vanish during the save.
    guarded(self->ctx_, "SimpanProfil", [&] { saved = profile::SimpanProfil(self->ctx_); });
    // The form closes its dialog after the server said yes; otherwise it stays with the entries.
    if (self && saved) Finish(self);
  });
}

}  // namespace lumora::app
