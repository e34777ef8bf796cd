#pragma once
// A dialog card that is a page filling the window (a report's table or PDF) carries this property:
// messages show over it, where a question's card would hold them back.
namespace lumora::app {

inline constexpr char kToastsOver[] = "toastsOver";

}  // namespace lumora::app
