/*
 * Exercises the store of form values that drawn controls and form code share through the context.
 * Each kind of value has its own slots, addressed by a SlotKey that accepts text, integers or JSON
 * and reduces them to a number. A key that gives no valid number falls back to a spare slot of
 * that kind and does not fail. Resetting empties the user's entries but keeps the text objects and
 * the cascading lists in place, because controls may still hold on to them.
 */
#include "forms/set_text_edit_controller.h"

#include <gtest/gtest.h>

#include "support/test_context.h"

namespace lumora::forms {
namespace {

using json = nlohmann::ordered_json;

TEST(SlotKey, NumberWrittenAsTextOrWholeNumber) {
  struct Case {
    SlotKey key;
    int64_t number;
  };
  // 0 stands for "no usable number". Only plain digits without sign, blank or leading zero count,
  // and a JSON number has to be an integer, so 7.0 gives 0. Values too large for int64_t give 0 as
  // well, without wrapping round.
  const Case cases[] = {
      {"7", 7},   {7, 7},         {json("7"), 7}, {json(7), 7},  {"41", 41}, {"1000", 1000}, {json(12u), 12},
      {"07", 0},  {"0", 0},       {0, 0},         {-3, 0},       {"", 0},    {" 7", 0},      {"7 ", 0},
      {"+7", 0},  {"-7", 0},      {"7a", 0},      {json(), 0},   {json(7.0), 0}, {json(true), 0},
      {"999999999999999999999", 0}, {UINT64_MAX, 0}, {json(UINT64_MAX), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.key.number(), c.number);
}

TEST(SetTextEditController, UnwrittenSlotsReadEmpty) {
  SetTextEditController s;
  EXPECT_EQ(s.EditTextku("1"), "");
  EXPECT_EQ(s.getSpinnertxt("3"), "");
  EXPECT_EQ(s.getCheckBox("3"), "");
  EXPECT_EQ(s.getDateku("3"), "");
  EXPECT_FALSE(s.getHiddenEdit("3"));
  EXPECT_EQ(s.getSpinnertxtJng("3"), "");
  // setSpinnerlist returns the list by reference and serves both for reading and for filling it.
  EXPECT_TRUE(s.setSpinnerlist("3").empty());
}

// Writes under one key, reads under another: true when both reach the same slot.
struct KindCase {
  const char* kind;
  std::function<void(SetTextEditController&, const SlotKey&, const std::string&)> write;
  std::function<std::string(SetTextEditController&, const SlotKey&)> read;
};

// Gives the kinds one common shape, so that the same key pairs can run against each of them. The
// hidden flag has no text: its writer ignores the value and its reader answers "yes", which the
// comparison allows for.
std::vector<KindCase> kinds() {
  return {
      {"text", [](auto& s, auto& k, auto& v) { s.setEdit(k)->setText(v); },
       [](auto& s, auto& k) { return s.EditTextku(k); }},
      {"spinner", [](auto& s, auto& k, auto& v) { s.setSpinnertxt(k, v); },
       [](auto& s, auto& k) { return s.getSpinnertxt(k); }},
      {"checkbox", [](auto& s, auto& k, auto& v) { s.setCheckBox(k, v); },
       [](auto& s, auto& k) { return s.getCheckBox(k); }},
      {"date", [](auto& s, auto& k, auto& v) { s.setDate(k, v); }, [](auto& s, auto& k) { return s.getDateku(k); }},
      {"jenjang", [](auto& s, auto& k, auto& v) { s.setSpinnertxtJng(k, v); },
       [](auto& s, auto& k) { return s.getSpinnertxtJng(k); }},
      {"hidden", [](auto& s, auto& k, auto&) { s.setHiddenEdit(k, true); },
       [](auto& s, auto& k) { return std::string(s.getHiddenEdit(k) ? "yes" : ""); }},
      {"list", [](auto& s, auto& k, auto& v) { s.setSpinnerlist(k).push_back(v); },
       [](auto& s, auto& k) {
         auto& l = s.setSpinnerlist(k);
         return l.empty() ? std::string() : l.back();
       }},
  };
}

TEST(SetTextEditController, AddressingReachesTheSameSlotForEveryKind) {
  struct Case {
    SlotKey written, read;
    bool same;
  };
  // "07", "0", "" and JSON null all reduce to 0 and so share the spare slot, while 30 and 0, or 41
  // and 42, have to stay apart.
  const Case cases[] = {
      {"7", 7, true},       {7, "7", true},       {"7", json("7"), true}, {"7", "07", false},
      {"07", "0", true},    {"0", "", true},      {"", json(), true},     {"30", "0", false},
      {"41", "42", false},  {"19", "20", false},  {"1", "2", false},
  };
  for (const auto& kind : kinds()) {
    for (const auto& c : cases) {
      // A new controller for each pair keeps an earlier write from being found by a later read.
      SetTextEditController s;
      kind.write(s, c.written, "value");
      EXPECT_EQ(kind.read(s, c.read) == (kind.kind == std::string("hidden") ? "yes" : "value"), c.same)
          << kind.kind << " written " << c.written.number() << " read " << c.read.number();
    }
  }
}

TEST(SetTextEditController, SparesOfTextAndOptionListAreSlot40AndList6) {
  SetTextEditController s;
  // For text the spare is an ordinary numbered slot as well, so a field numbered 40 and a field
  // without a valid number show the same text.
  s.setEdit("40")->setText("forty");
  for (SlotKey k : {SlotKey("40"), SlotKey(""), SlotKey("0"), SlotKey("07"), SlotKey(json())})
    EXPECT_EQ(s.EditTextku(k), "forty");
  EXPECT_EQ(s.setEdit("")->text(), "forty");
  EXPECT_EQ(s.setEdit("x"), s.setEdit("40"));
  EXPECT_EQ(&s.setSpinnerlist("6"), &s.setSpinnerlist("x"));
  EXPECT_NE(&s.setSpinnerlist("6"), &s.setSpinnerlist("9"));
}

TEST(SetTextEditController, TextStateIsNeverReplaced) {
  SetTextEditController s;
  auto first = s.setEdit("3");
  s.setResetdata();
  // Compares the objects, not their text: a control holding the old one would miss later changes
  // if a reset or another spelling of the key gave a new one.
  EXPECT_EQ(s.setEdit("3"), first);
  EXPECT_EQ(s.setEdit(3), first);
}

TEST(SetTextEditController, TextSlotWithInitialFillsOnlyAnEmptySlot) {
  SetTextEditController s;
  EXPECT_EQ(s.textSlotWithInitial("5", "awal")->text(), "awal");
  EXPECT_EQ(s.textSlotWithInitial("5", "lain")->text(), "awal");
  EXPECT_EQ(s.textSlotWithInitial("45", "empat lima")->text(), "empat lima");
  // 45 lies beyond the spare slot 40, and writing it must not land there.
  EXPECT_EQ(s.EditTextku("40"), "");  // 45 keeps its own slot
  s.setEdit("5")->setText("");
  // Text the user has deleted counts as empty, so the initial value is filled in again.
  EXPECT_EQ(s.textSlotWithInitial("5", "lagi")->text(), "lagi");
}

TEST(SetTextEditController, ListenersHearRealChangesOnly) {
  SetTextEditController s;
  auto slot = s.setEdit("2");
  int heard = 0;
  slot->addListener([&] { ++heard; });
  slot->setText("a");
  slot->setText("a");
  s.setResetdata();
  s.setResetdata();
  // The two calls are the first "a" and the first reset. Setting the same text again and resetting
  // an empty slot stay silent.
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(slot->text(), "");
}

TEST(SetTextEditController, ResetEmptiesTheFormAndKeepsCascadingListsAndPreviousPicture) {
  SetTextEditController s;
  // The keys mix low and high numbers with the empty key, so the reset has to reach the spare
  // slots and numbers such as 55 too.
  for (SlotKey k : {SlotKey("1"), SlotKey("29"), SlotKey("30"), SlotKey(""), SlotKey("55")}) {
    s.setSpinnertxt(k, "s");
    s.setCheckBox(k, "c");
    s.setDate(k, "2024-03-07");
    s.setHiddenEdit(k, true);
    s.setEdit(k)->setText("t");
    s.setSpinnertxtJng(k, "j");
    s.setSpinnerlist(k) = {"A", "B"};
  }
  s.imageadd = {{forms::PictureEntry::Kind::file, "/tmp/a.jpg"}};
  s.path_gambar = "/tmp/a.jpg";
  s.gambar_multi = {"m1", "m2"};
  s.gambar_upload = "up";
  s.gambar_sebelumnya = "dokumen-file/a.jpg";
  // The address is kept to show later that the reset leaves the list object itself in place, not
  // just equal contents.
  std::vector<std::string>* list1 = &s.setSpinnerlist("1");

  s.setResetdata();

  for (SlotKey k : {SlotKey("1"), SlotKey("29"), SlotKey("30"), SlotKey(""), SlotKey("55")}) {
    EXPECT_EQ(s.getSpinnertxt(k), "");
    EXPECT_EQ(s.getCheckBox(k), "");
    EXPECT_EQ(s.getDateku(k), "");
    EXPECT_FALSE(s.getHiddenEdit(k));
    EXPECT_EQ(s.EditTextku(k), "");
    EXPECT_EQ(s.getSpinnertxtJng(k), "j");
    EXPECT_EQ(s.setSpinnerlist(k), (std::vector<std::string>{"A", "B"}));
  }
  EXPECT_EQ(&s.setSpinnerlist("1"), list1);
  EXPECT_TRUE(s.imageadd.empty());
  EXPECT_TRUE(s.gambar_multi.empty());
  EXPECT_EQ(s.gambar_upload, "");
  // The stored picture of an edited row outlives the reset, as does the preview path, while the
  // new upload and the picture lists are emptied.
  EXPECT_EQ(s.gambar_sebelumnya, "dokumen-file/a.jpg");
  EXPECT_EQ(s.path_gambar, "/tmp/a.jpg");
}

TEST(SetTextEditController, LivesInTheContext) {
  lumora::testing::TestContext t;
  t->formSlots.setSpinnertxt("7", "TUNAI");
  EXPECT_EQ(t->formSlots.getSpinnertxt(7), "TUNAI");
}

}  // namespace
}  // namespace lumora::forms
