#pragma once
// The faces a page brings with its sheets' @font-face rules. Each rule's first source the font
// library reads (a local TrueType, OpenType, WOFF or WOFF2 file, relative to its sheet) is made
// known to page text under a name of the page's own, and a family list naming the rule's family
// is drawn with that name in its place: the page's text is measured and drawn in the page's
// faces, and no other page asking for the same family gets them.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com/ComPtr.h"

namespace engine {

class StyleSheet;

class WebFonts {
 public:
  // Reads the rules of the sheets (Cascade::shownSheets) afresh when they changed, adding the
  // faces they give; a rule inside @media blocks counts when their media apply.
  void collect(const std::vector<StyleSheet*>& sheets, const std::function<bool(std::u16string_view)>& mediaApplies);
  // The written family list with each family the page's rules give faces for replaced by the
  // name they are known under; "" when the list names none of them.
  std::u16string drawnFamilies(std::u16string_view written) const;

 private:
  std::u16string m_signature;  // the rules and bases the faces were read from
  std::unordered_map<std::u16string, std::u16string> m_names;  // by family, lower case
};

}  // namespace engine
