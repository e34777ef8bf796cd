// The shop's own profile: its record (kept in the store, so a change outlives a restart), its update
// with the logo picture, the delete of an old logo, and the tables only the server keeps for the
// profile screens: the region lists, the contacts and the help pages ("profile.json").
// The shop is always the token's.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <variant>

#include "common/json_parse.h"
#include "common/utf8.h"
#include "devserver/codec.h"
#include "devserver/server_impl.h"

namespace lumora::devserver {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTidakValid = "Data Tidak Valid";
constexpr const char* kTidakDitemukan = "Data Tidak Ditemukan";
constexpr const char* kGambarTidakValid = "Gambar Tidak Valid";
constexpr const char* kKondisiTidakValid = "Kondisi Data Tidak Valid";
// The limit counts the decoded picture, 10485760 bytes; the Base64 text that carries it is about a
// third longer.
constexpr size_t kMaxLogoBytes = 10 * 1024 * 1024;

// Each of these must be a list in profile.json, or loadProfileTables throws. "m_bantuan" is loaded
// with the others, but answerProfileTable leaves it to the two help routes.
const char* const kProfileTables[] = {"m_provinsi", "m_kabupaten", "m_kecamatan", "m_kelurahan", "m_kontak",
                                      "m_bantuan"};

// The members of the shop record the profile changes; the rest stays as the fixture has it.
const char* const kChangeable[] = {"icon",          "nama_pemilik",   "email",          "tlp",
                                   "nama_jenis_usaha", "alamat",     "id_provinsi",    "id_kabupaten",
                                   "id_kecamatan",  "id_kelurahan",   "nama_provinsi",  "nama_kabupaten",
                                   "nama_kecamatan", "nama_kelurahan"};

// A region level: its table, name column and the parent's id member (none for the province).
struct Level {
  const char* table;
  const char* idMember;
  const char* nameColumn;
  // Empty, not null, for the top level: profileChanges looks at the first character to decide
  // whether there is a parent to check.
  const char* parentMember;
};
// The order runs from the widest region to the narrowest. profileChanges walks it once and carries
// the id found at one level as the parent of the next, so a level moved out of place would be
// checked against the wrong parent.
const Level kLevels[] = {{"m_provinsi", "id_provinsi", "nama_provinsi", ""},
                         {"m_kabupaten", "id_kabupaten", "nama_kabupaten", "id_provinsi"},
                         {"m_kecamatan", "id_kecamatan", "nama_kecamatan", "id_kabupaten"},
                         {"m_kelurahan", "id_kelurahan", "nama_kelurahan", "id_kecamatan"}};
// Free texts of the edit form; all of them must be sent and none may be empty.
const char* const kProfileTexts[] = {"nama_pemilik", "email", "tlp", "nama_jenis_usaha", "alamat"};

void answer(httplib::Response& res, int status, const Json& body) { DevServer::Impl::answerJson(res, status, body); }

// Reads and checks the tables once, while the routes are being added. The handlers rely on this
// check: they read a row's "id" as a whole number without testing it again. An unreadable file,
// broken JSON, a missing list or a bad row throws.
Json loadProfileTables(const fs::path& dir) {
  const fs::path file = dir / "profile.json";
  std::ifstream in(file);
  if (!in) throw std::runtime_error("fixture profile.json: cannot be read");
  Json tables;
  try {
    tables = Json::parse(in);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("fixture profile.json: ") + e.what());
  }
  for (const char* name : kProfileTables) {
    auto it = tables.find(name);
    if (it == tables.end() || !it->is_array()) throw std::runtime_error(std::string("fixture profile.json: ") + name + " is not a list");
    // A new set for each table, so an id may recur in another table but not twice in the same one.
    std::set<int64_t> ids;
    // The tests go from the outside in: a row must be an object before it is asked for "id", and
    // the id a whole number before it is read. The insert comes last and fails on an id already
    // seen.
    for (const auto& row : *it)
      if (!row.is_object() || !row.contains("id") || !row["id"].is_number_integer() ||
          !ids.insert(row["id"].get<int64_t>()).second)
        throw std::runtime_error(std::string("fixture profile.json: a row of ") + name + " lacks a whole-number id of its own");
  }
  return tables;
}

// Digits only, so a sign, a blank or a fraction gives no value, while "007" gives 7. Eighteen
// digits fit in int64_t whatever they are (its maximum has nineteen), so stoll cannot overflow
// here.
std::optional<int64_t> wholeNumber(const std::string& s) {
  if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoll(s);
}

// Fixtures may write the flag as true or as 1. A missing member, null or the text "1" counts as
// inactive.
bool isActive(const Json& row) {
  auto it = row.find("active");
  return it != row.end() && ((it->is_boolean() && it->get<bool>()) || (it->is_number_integer() && it->get<int64_t>() == 1));
}

// Only the bytes A-Z change, so the bytes of a multi-byte UTF-8 character stay as they are.
std::string lowerAscii(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// --- Conditions ---------------------------------------------------------------------------------------

struct Token {
  // A number is a word token too, told apart later by Cursor::number. Quoted text has its own
  // kind, so 'and' in quotes is never taken for the keyword.
  enum class Kind { word, text, symbol };
  Kind kind;
  std::string value;
};

// Words, quoted texts ('' is one quote) and the symbols = != ( ) ,; nothing for any other character.
std::optional<std::vector<Token>> tokenize(const std::string& t) {
  std::vector<Token> out;
  size_t p = 0;
  while (p < t.size()) {
    // The character tests of cctype are undefined for a negative char, which a UTF-8 byte can be;
    // hence the cast.
    const unsigned char c = static_cast<unsigned char>(t[p]);
    if (std::isspace(c)) {
      ++p;
    } else if (std::isalnum(c) || c == '_') {
      // Letters and digits run together: "12ab" becomes one word, which wholeNumber then refuses,
      // instead of the number 12 and a rest.
      size_t start = p;
      while (p < t.size() && (std::isalnum(static_cast<unsigned char>(t[p])) || t[p] == '_')) ++p;
      out.push_back({Token::Kind::word, t.substr(start, p - start)});
    } else if (c == '\'') {
      // quotedText starts on the opening quote and moves p past the closing one. An unclosed quote
      // refuses the whole condition.
      auto text = quotedText(t, p);
      if (!text) return std::nullopt;
      out.push_back({Token::Kind::text, std::move(*text)});
    } else if (c == '!' && p + 1 < t.size() && t[p + 1] == '=') {
      out.push_back({Token::Kind::symbol, "!="});
      p += 2;
    } else if (c == '=' || c == '(' || c == ')' || c == ',') {
      out.push_back({Token::Kind::symbol, std::string(1, t[p++])});
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// A reading position over the tokens. A method that matches steps past its token, one that does
// not leaves p alone. A chain of calls joined by && may still have consumed its first parts when a
// later one fails, so a caller with another alternative saves p and puts it back. The token list
// is only referred to and must outlive the cursor.
struct Cursor {
  const std::vector<Token>& t;
  size_t p = 0;
  bool done() const { return p >= t.size(); }
  // The token is lowered before the comparison but w is not, so w has to be given in lower case.
  bool word(const char* w) {
    if (done() || t[p].kind != Token::Kind::word || lowerAscii(t[p].value) != w) return false;
    ++p;
    return true;
  }
  bool symbol(const char* s) {
    if (done() || t[p].kind != Token::Kind::symbol || t[p].value != s) return false;
    ++p;
    return true;
  }
  // Unlike the keywords, a column name must match in case as well, and it must be one of the names
  // handed in.
  std::optional<std::string> name(const std::set<std::string>& columns) {
    if (done() || t[p].kind != Token::Kind::word || !columns.count(t[p].value)) return std::nullopt;
    return t[p++].value;
  }
  // The step forward waits until the word has proved to be a number, so a failed try consumes
  // nothing.
  std::optional<int64_t> number() {
    if (done() || t[p].kind != Token::Kind::word) return std::nullopt;
    auto n = wholeNumber(t[p].value);
    if (n) ++p;
    return n;
  }
  std::optional<std::string> text() {
    if (done() || t[p].kind != Token::Kind::text) return std::nullopt;
    return t[p++].value;
  }
};

using RowTest = std::function<bool(const Json& row)>;

// An id may be stored as a number or as digits in a text: both 12 and "12" equal 12. A text that
// is no whole number gives an empty optional, which equals no number.
bool equalsNumber(const Json& v, int64_t n) {
  if (v.is_number_integer()) return v.get<int64_t>() == n;
  if (v.is_string()) return wholeNumber(v.get<std::string>()) == n;
  return false;
}

// The clauses the profile tables are read with besides "active=true" and "<column> not in (...)":
// "<column> != '<text>'" and "<column>=<whole number>".
std::optional<RowTest> profileClause(Cursor& c, const std::set<std::string>& columns) {
  const size_t start = c.p;
  auto column = c.name(columns);
  if (!column) return std::nullopt;
  if (c.symbol("!=")) {
    if (auto text = c.text())
      return RowTest([col = *column, text = *text](const Json& row) {
        // A row that lacks the column, or holds something other than text there, fails the test,
        // much as a comparison with NULL does in SQL.
        auto it = row.find(col);
        return it != row.end() && it->is_string() && it->get<std::string>() != text;
      });
  } else if (c.symbol("=")) {
    if (auto n = c.number())
      return RowTest([col = *column, n = *n](const Json& row) {
        auto it = row.find(col);
        return it != row.end() && equalsNumber(*it, n);
      });
  }
  c.p = start;
  return std::nullopt;
}

// Tries the clause forms in turn and answers the test for one clause, or nothing when none fits.
// The forms of profileClause are open only to callers that ask for them; addQrisRoutes does not.
std::optional<RowTest> tableClause(Cursor& c, const std::set<std::string>& columns, bool profileClauses) {
  const size_t start = c.p;
  if (c.word("active") && c.symbol("=") && c.word("true")) return RowTest(isActive);
  // The failed chain may have consumed words already. For "active=1" it has passed "active" and
  // "=", and without this reset profileClause could not read the same text as a column and a
  // number.
  c.p = start;
  if (auto column = c.name(columns); column && c.word("not") && c.word("in") && c.symbol("(")) {
    std::set<int64_t> out;
    // The loop asks for a number before it looks for a comma, so "not in ()" is refused. After the
    // opening bracket no other form can fit, so a failure gives up at once instead of going back.
    do {
      auto n = c.number();
      if (!n) return std::nullopt;
      out.insert(*n);
    } while (c.symbol(","));
    if (!c.symbol(")")) return std::nullopt;
    return RowTest([col = *column, out](const Json& row) {
      auto it = row.find(col);
      // Only whole-number members can pass; a row with the column missing or of another type is
      // left out, not kept.
      return it != row.end() && it->is_number_integer() && !out.count(it->get<int64_t>());
    });
  }
  c.p = start;
  if (!profileClauses) return std::nullopt;
  return profileClause(c, columns);
}

// Numbers before texts, numbers by value, texts by their bytes; a missing member first.
bool before(const Json& a, const Json& b) {
  // A difference in rank decides at once: null 0, number 1, anything else 2. So the number 5 comes
  // before the text "10", and only values of equal rank are compared by content.
  auto rank = [](const Json& v) { return v.is_null() ? 0 : v.is_number() ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  if (a.is_number()) return a.get<double>() < b.get<double>();
  if (a.is_string()) return a.get<std::string>() < b.get<std::string>();
  return false;
}

// Fixture rows have no schema, so the known columns are the members found in at least one row. An
// empty table therefore knows no column, and a condition that names one is refused.
std::set<std::string> columnsOf(const Json& rows) {
  std::set<std::string> out;
  for (const auto& row : rows)
    for (const auto& [k, v] : row.items()) out.insert(k);
  return out;
}

}  // namespace

// Reads "[clause and clause ...] [order by column [asc|desc]]", for example "active=true and id
// not in (3,5) order by id desc", and copies the rows that pass each clause. No value means the
// condition was refused; an empty list means it was understood and nothing matched. An empty
// condition selects every row.
std::optional<Json> selectRows(const Json& rows, const std::string& condition, bool profileClauses) {
  auto tokens = tokenize(condition);
  if (!tokens) return std::nullopt;
  const auto columns = columnsOf(rows);
  Cursor c{*tokens};
  std::vector<RowTest> tests;
  // The clause part may be missing. Without this look ahead, the loop would demand a clause where
  // the condition starts with "order by".
  if (!c.done() && !(c.t[c.p].kind == Token::Kind::word && lowerAscii(c.t[c.p].value) == "order")) {
    do {
      auto test = tableClause(c, columns, profileClauses);
      if (!test) return std::nullopt;
      tests.push_back(std::move(*test));
    } while (c.word("and"));
  }
  std::string orderBy;
  bool descending = false;
  if (c.word("order")) {
    if (!c.word("by")) return std::nullopt;
    auto column = c.name(columns);
    if (!column) return std::nullopt;
    orderBy = *column;
    // "asc" is the default and its result may be ignored: if another word stands there, it stays
    // unread and the test for leftovers refuses it.
    if (c.word("desc")) descending = true;
    else c.word("asc");
  }
  // Leftover tokens refuse everything. Otherwise "active=true or id=1" would be answered as if
  // only its first half had been sent.
  if (!c.done()) return std::nullopt;
  Json out = Json::array();
  for (const auto& row : rows) {
    bool keep = true;
    for (const auto& test : tests) keep = keep && test(row);
    if (keep) out.push_back(row);
  }
  if (!orderBy.empty()) {
    // A missing sort member becomes null, which sorts first in ascending and last in descending
    // order.
    auto key = [&](const Json& r) { return r.contains(orderBy) ? r[orderBy] : Json(); };
    // Descending swaps the arguments instead of reversing the result, so rows with equal keys keep
    // their fixture order in both directions.
    std::stable_sort(out.begin(), out.end(), [&](const Json& a, const Json& b) {
      return descending ? before(key(b), key(a)) : before(key(a), key(b));
    });
  }
  return out;
}

namespace {

// SQL's LIKE: "%" any run of characters, "_" one character; letters A-Z compared without case. With
// an escape character (0: none), the character after it is taken as it is.
bool likeMatches(const std::u32string& value, size_t v, const std::u32string& pattern, size_t p, char32_t escape) {
  auto lower = [](char32_t ch) { return ch >= U'A' && ch <= U'Z' ? ch - U'A' + U'a' : ch; };
  while (p < pattern.size()) {
    bool literal = false;
    // An escape character at the very end of the pattern has nothing to escape and is compared as
    // an ordinary character.
    if (escape != 0 && pattern[p] == escape && p + 1 < pattern.size()) {
      ++p;
      literal = true;
    }
    // A run of "%" means the same as one, so it is skipped whole; the rest of the pattern is then
    // tried at each later position. For the value "teh botol" and the pattern "%bo%", the try at
    // position 4 matches "bo", and the closing "%" accepts what is left.
    if (!literal && pattern[p] == U'%') {
      while (p < pattern.size() && pattern[p] == U'%') ++p;
      if (p == pattern.size()) return true;
      for (size_t i = v; i <= value.size(); ++i)
        if (likeMatches(value, i, pattern, p, escape)) return true;
      return false;
    }
    if (v >= value.size()) return false;
    // An escaped "_" is compared as itself: with the escape character "!", the pattern "a!_b"
    // matches "a_b" but not "axb".
    if ((literal || pattern[p] != U'_') && lower(pattern[p]) != lower(value[v])) return false;
    ++p;
    ++v;
  }
  // The pattern must cover the whole value; a search inside a text needs its own "%" at both ends.
  return v == value.size();
}

// The help search: "active=true" [and (lower(<judul|deskripsi>) like '<text>' [escape '<c>'] [or ...])].
std::optional<RowTest> helpCondition(const std::string& condition) {
  auto tokens = tokenize(condition);
  if (!tokens) return std::nullopt;
  Cursor c{*tokens};
  if (!(c.word("active") && c.symbol("=") && c.word("true"))) return std::nullopt;
  // Without a search part, the condition lists all active entries.
  if (c.done()) return RowTest(isActive);
  if (!(c.word("and") && c.symbol("("))) return std::nullopt;
  struct Like {
    std::string column;
    std::u32string pattern;
    char32_t escape = 0;
  };
  std::vector<Like> likes;
  // Only these two columns can be searched; any other name refuses the condition.
  static const std::set<std::string> kSearched = {"judul", "deskripsi"};
  do {
    if (!(c.word("lower") && c.symbol("("))) return std::nullopt;
    auto column = c.name(kSearched);
    if (!column || !c.symbol(")") || !c.word("like")) return std::nullopt;
    auto text = c.text();
    if (!text) return std::nullopt;
    // Decoded to whole characters, so that "_" stands for one character and not for one byte of
    // it.
    Like like{*column, decodeUtf8(*text)};
    if (c.word("escape")) {
      auto escape = c.text();
      if (!escape) return std::nullopt;
      const std::u32string e = decodeUtf8(*escape);
      if (e.size() != 1) return std::nullopt;
      like.escape = e[0];
    }
    likes.push_back(std::move(like));
  } while (c.word("or"));
  // The bracket must close and nothing may follow it, so no part of the condition is dropped
  // unread.
  if (!c.symbol(")") || !c.done()) return std::nullopt;
  // The test outlives this call and so holds its own copy of the patterns. One matching pattern is
  // enough, but an inactive row fails before the patterns are looked at.
  return RowTest([likes](const Json& row) {
    if (!isActive(row)) return false;
    for (const auto& like : likes) {
      auto it = row.find(like.column);
      if (it != row.end() && it->is_string() &&
          likeMatches(decodeUtf8(lowerAscii(it->get<std::string>())), 0, like.pattern, 0, like.escape))
        return true;
    }
    return false;
  });
}

// --- The shop record ----------------------------------------------------------------------------------

// A profile change in the form the app sends it: the nine members of the edit form, or the logo's
// "icon" with its picture. Answers the record's new members, or the refusal's text.
std::variant<Json, std::string> profileChanges(DevServer::Impl& impl, const Json& shop, const Json& body) {
  static const std::set<std::string> kBodyMembers = {"data", "file_upload_gambar", "file_upload_gambar_path",
                                                     "file_upload_gambar_sebelumnya"};
  if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) return std::string(kTidakValid);
  // Every member besides "data" has to be text: the reads with a text default further down throw
  // on any other type.
  for (const auto& [k, v] : body.items())
    if (!kBodyMembers.count(k) || (k != "data" && !v.is_string())) return std::string(kTidakValid);
  const Json& data = body["data"];
  // The app sends the ids as text too. After this loop each member of data can be read as a string
  // without another test.
  for (const auto& [k, v] : data.items())
    if (!v.is_string()) return std::string(kTidakValid);
  Json changes = Json::object();
  // A lone "icon" marks the logo form; anything else has to be the complete edit form.
  if (data.size() == 1 && data.contains("icon")) {
    const std::string path = body.value("file_upload_gambar_path", "");
    const std::string kode = shop.value("kode_toko", "");
    static const std::regex kLogoName("[a-z0-9_]+\\.jpg");
    const std::string folder = "gambar_master_toko/" + kode + "/profil/";
    auto file = pictureFile(impl.pictures / "dokumen-file", path);
    // The folder test must stand before substr, which throws when the path is shorter than the
    // folder. For the shop code "tk1" the path may be "gambar_master_toko/tk1/profil/logo_2.jpg",
    // and "icon" must be the same path behind "dokumen-file/". The name pattern has no slash, so
    // the file lies directly in that folder. The member for the previous picture only has to be
    // present.
    if (kode.empty() || !file || path.rfind(folder, 0) != 0 ||
        !std::regex_match(path.substr(folder.size()), kLogoName) || data["icon"] != "dokumen-file/" + path ||
        !body.contains("file_upload_gambar_sebelumnya"))
      return std::string(kGambarTidakValid);
    std::string bytes;
    try {
      bytes = base64Decode(body.value("file_upload_gambar", ""));
    } catch (const std::invalid_argument&) {
      return std::string(kGambarTidakValid);
    }
    if (bytes.size() > kMaxLogoBytes || !isPicture(bytes))
      return std::string(kGambarTidakValid);
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, the file below does
    // not open either.
    fs::create_directories(file->parent_path(), ec);
    std::ofstream out(*file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Writing to a stream that failed to open does nothing and leaves it failed, so this one test
    // covers the open and the write.
    if (!out) return std::string(kGambarTidakValid);
    changes["icon"] = data["icon"];
    return changes;
  }
  // The edit form comes alone, with 5 texts and 4 region ids. As each of the nine is looked up
  // below, the exact count also rules out any unknown member.
  if (body.size() != 1 || data.size() != std::size(kProfileTexts) + std::size(kLevels)) return std::string(kTidakValid);
  for (const char* member : kProfileTexts) {
    if (!data.contains(member) || data[member].get<std::string>().empty()) return std::string(kTidakValid);
    changes[member] = data[member];
  }
  // Each region id names a row of its level, under the parent chosen with it; its name is stored too.
  int64_t parent = 0;
  for (const Level& l : kLevels) {
    auto id = data.contains(l.idMember) ? wholeNumber(data[l.idMember].get<std::string>()) : std::nullopt;
    const Json* row = nullptr;
    // Ids are unique within a table (loadProfileTables checks it), so at most one row is found.
    if (id)
      for (const auto& r : impl.profileTables[l.table])
        if (r["id"].get<int64_t>() == *id) row = &r;
    // A row whose name starts with "SEMUA " cannot be chosen. Below the top level the row must
    // also point to the parent just accepted: with province 3 chosen, a kabupaten passes only if
    // its "id_provinsi" is 3.
    if (!row || row->value(l.nameColumn, "").rfind("SEMUA ", 0) == 0 ||
        (*l.parentMember && !equalsNumber(row->value(l.parentMember, Json()), parent)))
      return std::string(kTidakValid);
    parent = *id;
    // The id arrives as text and is stored as a number; the name is taken from the table and not
    // from the request.
    changes[l.idMember] = *id;
    changes[l.nameColumn] = (*row)[l.nameColumn];
  }
  return changes;
}

// The shop id a Base64 "id=<n>" names.
std::optional<int64_t> shopOfCondition(const std::string& segment) {
  // parseCondition accepts more than is wanted here, such as several clauses or a "between" range,
  // so the form is narrowed afterwards. Unreadable Base64 counts as no id.
  try {
    auto conditions = parseCondition(base64Decode(segment));
    if (!conditions || conditions->size() != 1) return std::nullopt;
    const Condition& c = (*conditions)[0];
    if (c.column != "id" || !c.value.is_number_integer() || c.upTo) return std::nullopt;
    return c.value.get<int64_t>();
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace

// Lays the stored changes over a copy of the fixture record. Only the members in kChangeable are
// taken from the store, so the others follow the fixture even if the stored row has older values.
// A shop without a fixture gives null, which the callers test for.
Json shopRecord(DevServer::Impl& impl, int64_t idToko) {
  const Json* fixture = impl.fixtures.shop(idToko);
  if (!fixture) return Json();
  Json record = *fixture;
  if (!impl.store->hasTable("toko")) return record;
  Json stored = impl.store->rows(idToko, "toko");
  if (stored.empty()) return record;
  for (const char* member : kChangeable)
    if (stored[0].contains(member)) record[member] = stored[0][member];
  return record;
}

// The result says whether the request was dealt with. False means nothing was written and the
// caller, the "get-tampil-" route, goes on to its own tables; true means the answer is set, and
// that includes a refused condition.
bool answerProfileTable(DevServer::Impl& impl, const httplib::Request& req, httplib::Response& res) {
  const auto segments = targetSegments(req.target);
  if (segments.size() != 3 || segments[1].rfind("get-tampil-", 0) != 0) return false;
  std::string table, condition;
  try {
    // 11 is the length of "get-tampil-", so what remains is the Base64 of the table name.
    table = base64Decode(segments[1].substr(11));
    if (table == "m_bantuan" || !impl.profileTables.contains(table)) return false;
    condition = base64Decode(segments[2]);
  } catch (const std::invalid_argument&) {
    return false;
  }
  auto rows = selectRows(impl.profileTables[table], condition, true);
  if (!rows) answer(res, 400, {{"status", kKondisiTidakValid}});
  else answer(res, 200, {{"data", std::move(*rows)}});
  return true;
}

void addProfileRoutes(DevServer::Impl& impl) {
  // Loaded before any route is added, so a faulty profile.json stops the start. The tables live in
  // impl, which the handlers refer to and which must therefore outlive them.
  impl.profileTables = loadProfileTables(impl.options.fixturesDir);
  // The shops' records start as the fixtures give them; the store keeps every later change.
  if (impl.store->hasTable("toko"))
    for (const auto& shop : impl.fixtures.shops) {
      const int64_t id = shop["id"].get<int64_t>();
      // Seeded only while the shop has no row, or each start would collide with the changes kept
      // from the last one. The row keeps the fixture's id, so its id equals the shop's id, which
      // the update route relies on.
      if (impl.store->rows(id, "toko").empty()) impl.store->seed(id, "toko", Json::array({shop}));
    }

  // "update-toko/<Base64 of "id=<n>">": the token's own shop only.
  impl.post("update-toko/.+", Access::shop, [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
    const auto segments = targetSegments(req.target);
    const auto id = segments.size() == 3 ? shopOfCondition(segments[2]) : std::nullopt;
    const Json shop = shopRecord(impl, s.idToko);
    auto body = tryParseJson(req.body);
    // The tests for a missing id, shop or body come before profileChanges, which uses all of them
    // without looking again.
    if (!id || *id != s.idToko || shop.is_null() || !body) {
      answer(res, 400, {{"status", kTidakValid}});
      return;
    }
    auto changes = profileChanges(impl, shop, *body);
    // A string in the variant is the refusal's text, a Json the members to store.
    if (auto* refused = std::get_if<std::string>(&changes)) {
      answer(res, 400, {{"status", *refused}});
      return;
    }
    // The shop's id is passed twice, as the owner and as the row's own id. No value comes back
    // when the store has no such row.
    if (!impl.store->update(s.idToko, "toko", s.idToko, std::get<Json>(changes))) {
      answer(res, 400, {{"status", kTidakDitemukan}});
      return;
    }
    // Read again through shopRecord, so the app gets the full record with the change in it, not
    // just the changed members.
    answer(res, 200, {{"status", "Data Berhasil Diubah"}, {"data", shopRecord(impl, s.idToko)}});
  });

  // "hapus-foto/<Base64 of a stored picture path>": only a picture of the token shop's own folder that
  // is not its logo now.
  impl.get("hapus-foto/.*", Access::shop, [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
    const auto segments = targetSegments(req.target);
    std::string path;
    try {
      // A wrong number of segments or unreadable Base64 leaves the path empty; the folder test
      // below then refuses it.
      if (segments.size() == 3) path = base64Decode(segments[2]);
    } catch (const std::invalid_argument&) {
    }
    const Json shop = shopRecord(impl, s.idToko);
    // The closing slash matters: without it the folder of shop code "tk1" would also be a prefix
    // of the folder of "tk10".
    const std::string own = "dokumen-file/gambar_master_toko/" + (shop.is_null() ? "" : shop.value("kode_toko", "")) + "/";
    auto file = pictureFile(impl.pictures, path);
    std::error_code ec;
    // The null test has to come first, since reading a member of a null record throws. The current
    // logo is compared in its stored form, which starts with "dokumen-file/" like the path sent.
    if (shop.is_null() || shop.value("kode_toko", "").empty() || !file || path.rfind(own, 0) != 0 ||
        path == shop.value("icon", "") || !fs::is_regular_file(*file, ec)) {
      answer(res, 400, {{"status", kGambarTidakValid}});
      return;
    }
    fs::remove(*file, ec);
    answer(res, 200, {{"status", "Data Berhasil Dihapus"}});
  });

  // "get-page-bantuan/<Base64 of the search condition>/<page size>?page=<n>".
  impl.get("get-page-bantuan/.+", Access::shop, [&impl](const Session&, const httplib::Request& req, httplib::Response& res) {
    const auto segments = targetSegments(req.target);
    std::optional<RowTest> test;
    try {
      if (segments.size() == 4) test = helpCondition(base64Decode(segments[2]));
    } catch (const std::invalid_argument&) {
    }
    // Whatever cannot be read becomes 0, and the range test below refuses that together with sizes
    // and pages out of bounds.
    const int64_t size = segments.size() == 4 ? wholeNumber(segments[3]).value_or(0) : 0;
    const int64_t page = wholeNumber(req.has_param("page") ? req.get_param_value("page") : "1").value_or(0);
    if (!test || size < 1 || size > 100 || page < 1 || page > 1000000) {
      answer(res, 400, {{"status", kKondisiTidakValid}});
      return;
    }
    Json rows = Json::array();
    // Within the accepted bounds this is at most 999999 * 100 = 99999900, far from overflowing.
    int64_t skip = (page - 1) * size;
    for (const auto& row : impl.profileTables["m_bantuan"]) {
      // The counter is reached only for rows that pass the test, so it skips matches and not table
      // rows. For page 2 of size 20 it starts at 20: the first 20 matches count it down to 0, and
      // the 21st is the first one sent.
      if (!(*test)(row) || skip-- > 0) continue;
      if (static_cast<int64_t>(rows.size()) == size) break;
      // The long "keterangan" is left out of the list; the detail route sends it for one entry.
      rows.push_back({{"id", row["id"]}, {"judul", row.value("judul", "")}, {"deskripsi", row.value("deskripsi", "")}});
    }
    answer(res, 200, {{"data", {{"data", std::move(rows)}}}});
  });

  // "get-page-bantuan-detail/<Base64 of the entry's id>": the answer's HTML of an active entry.
  impl.get("get-page-bantuan-detail/.*", Access::shop, [&impl](const Session&, const httplib::Request& req, httplib::Response& res) {
    const auto segments = targetSegments(req.target);
    std::optional<int64_t> id;
    try {
      if (segments.size() == 3) id = wholeNumber(base64Decode(segments[2]));
    } catch (const std::invalid_argument&) {
    }
    // An inactive entry, an unknown id and an unreadable id all end in the same answer below, so
    // the app cannot tell them apart.
    for (const auto& row : impl.profileTables["m_bantuan"])
      if (id && row["id"].get<int64_t>() == *id && isActive(row)) {
        answer(res, 200, {{"data", {{"keterangan", row.value("keterangan", "")}}}});
        return;
      }
    answer(res, 400, {{"status", kTidakDitemukan}});
  });
}

}  // namespace lumora::devserver
