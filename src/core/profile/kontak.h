#pragma once
// The contacts the server keeps (m_kontak): telephone numbers, chat numbers, places and web addresses.
// Nothing is kept here: the list is read every time the page is built.
#include <string>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::profile {

// One row of m_kontak as texts; a member that is no text reads as its JSON ("null" when missing).
struct KontakEntry {
  std::string title;  // judul
  std::string isi;    // nama
  std::string icon;   // picture path on the image host
  std::string link;   // link_mobile
  std::string action;
};

// How a tap opens an entry's link: the action compared exactly with "tlp", "whatshapp" (spelt so) and
// "location"; any other word opens the link as a web address.
enum class KontakAction { call, chat, map, web };
KontakAction kontakAction(const std::string& action);

// _Kontak.getDataSetting: the active contacts in id order; none when the read is refused or unanswered.
std::vector<KontakEntry> getDataSetting(Context& ctx);

}  // namespace lumora::profile
