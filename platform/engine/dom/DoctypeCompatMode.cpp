/*
 * Sorts a DOCTYPE into one of three layout modes by a chain of tests in which the first hit
 * decides. The tests for full quirks come first, then the loose HTML 4.01 and XHTML 1.0
 * identifiers, and whatever is left gets standards mode. Identifiers are compared without regard
 * to ASCII case, some as a whole and some by prefix. No state is kept, so the answer depends on
 * the arguments alone.
 */
#include "platform/engine/dom/DoctypeCompatMode.h"

namespace engine {

namespace {

bool EqualsIgnoringCase(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t c = a[i];
    // Only A to Z are folded, by adding 32 (H, 72, becomes h, 104); other units must match
    // exactly, so no locale can change the outcome.
    if (c >= u'A' && c <= u'Z') c += 32;
    char d = b[i];
    if (d >= 'A' && d <= 'Z') d += 32;
    // Where char is signed, a value above 127 would widen to a negative number and match no unit;
    // the cast keeps it positive.
    if (c != static_cast<unsigned char>(d)) return false;
  }
  return true;
}

bool StartsIgnoringCase(std::u16string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

// Public identifiers whose pages are laid out with every quirk (compared by prefix,
// case ignored).
constexpr std::string_view kQuirksPrefixes[] = {
    "+//Silmaril//dtd html Pro v0r11 19970101//",
    "-//AS//DTD HTML 3.0 asWedit + extensions//",
    "-//AdvaSoft Ltd//DTD HTML 3.0 asWedit + extensions//",
    "-//IETF//DTD HTML 2.0 Level 1//",
    "-//IETF//DTD HTML 2.0 Level 2//",
    "-//IETF//DTD HTML 2.0 Strict Level 1//",
    "-//IETF//DTD HTML 2.0 Strict Level 2//",
    "-//IETF//DTD HTML 2.0 Strict//",
    "-//IETF//DTD HTML 2.0//",
    "-//IETF//DTD HTML 2.1E//",
    "-//IETF//DTD HTML 3.0//",
    "-//IETF//DTD HTML 3.2 Final//",
    "-//IETF//DTD HTML 3.2//",
    "-//IETF//DTD HTML 3//",
    "-//IETF//DTD HTML Level 0//",
    "-//IETF//DTD HTML Level 1//",
    "-//IETF//DTD HTML Level 2//",
    "-//IETF//DTD HTML Level 3//",
    "-//IETF//DTD HTML Strict Level 0//",
    "-//IETF//DTD HTML Strict Level 1//",
    "-//IETF//DTD HTML Strict Level 2//",
    "-//IETF//DTD HTML Strict Level 3//",
    "-//IETF//DTD HTML Strict//",
    "-//IETF//DTD HTML//",
    "-//Metrius//DTD Metrius Presentational//",
    "-//Microsoft//DTD Internet Explorer 2.0 HTML Strict//",
    "-//Microsoft//DTD Internet Explorer 2.0 HTML//",
    "-//Microsoft//DTD Internet Explorer 2.0 Tables//",
    "-//Microsoft//DTD Internet Explorer 3.0 HTML Strict//",
    "-//Microsoft//DTD Internet Explorer 3.0 HTML//",
    "-//Microsoft//DTD Internet Explorer 3.0 Tables//",
    "-//Netscape Comm. Corp.//DTD HTML//",
    "-//Netscape Comm. Corp.//DTD Strict HTML//",
    "-//O'Reilly and Associates//DTD HTML 2.0//",
    "-//O'Reilly and Associates//DTD HTML Extended 1.0//",
    "-//O'Reilly and Associates//DTD HTML Extended Relaxed 1.0//",
    "-//SQ//DTD HTML 2.0 HoTMetaL + extensions//",
    "-//SoftQuad Software//DTD HoTMetaL PRO 6.0::19990601::extensions to HTML 4.0//",
    "-//SoftQuad//DTD HoTMetaL PRO 4.0::19971010::extensions to HTML 4.0//",
    "-//Spyglass//DTD HTML 2.0 Extended//",
    "-//Sun Microsystems Corp.//DTD HotJava HTML//",
    "-//Sun Microsystems Corp.//DTD HotJava Strict HTML//",
    "-//W3C//DTD HTML 3 1995-03-24//",
    "-//W3C//DTD HTML 3.2 Draft//",
    "-//W3C//DTD HTML 3.2 Final//",
    "-//W3C//DTD HTML 3.2//",
    "-//W3C//DTD HTML 3.2S Draft//",
    "-//W3C//DTD HTML 4.0 Frameset//",
    "-//W3C//DTD HTML 4.0 Transitional//",
    "-//W3C//DTD HTML Experimental 19960712//",
    "-//W3C//DTD HTML Experimental 970421//",
    "-//W3C//DTD W3 HTML//",
    "-//W3O//DTD W3 HTML 3.0//",
    "-//WebTechs//DTD Mozilla HTML 2.0//",
    "-//WebTechs//DTD Mozilla HTML//",
};

// The prefix stops after the slashes that precede the language code, so an identifier ending in EN
// or in another language matches alike. These two stand outside the table because their mode also
// depends on the system identifier.
constexpr std::string_view kHtml401Frameset = "-//W3C//DTD HTML 4.01 Frameset//";
constexpr std::string_view kHtml401Transitional = "-//W3C//DTD HTML 4.01 Transitional//";

}  // namespace

Document::CompatMode DoctypeCompatMode(bool hasDoctype, bool forceQuirks, std::u16string_view name,
                                       std::u16string_view publicId, std::u16string_view systemId) {
  using Mode = Document::CompatMode;
  // The name is compared without case, so "HTML" passes on to the identifier tests. Any of these
  // three conditions settles the mode whatever the identifiers say.
  if (!hasDoctype || forceQuirks || !EqualsIgnoringCase(name, "html")) return Mode::Quirks;
  // These identifiers must match in full: a public identifier of just "HTML" means quirks, while a
  // longer one that merely begins with it does not. The system identifier is tested on its own,
  // whatever the public one is.
  if (EqualsIgnoringCase(publicId, "-//W3O//DTD W3 HTML Strict 3.0//EN//") ||
      EqualsIgnoringCase(publicId, "-/W3C/DTD HTML 4.0 Transitional/EN") || EqualsIgnoringCase(publicId, "HTML") ||
      EqualsIgnoringCase(systemId, "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd"))
    return Mode::Quirks;
  // For example, "-//W3C//DTD HTML 3.2 Final//EN" begins with a table entry and ends here as
  // Quirks.
  for (std::string_view prefix : kQuirksPrefixes)
    if (StartsIgnoringCase(publicId, prefix)) return Mode::Quirks;
  const bool html401Loose = StartsIgnoringCase(publicId, kHtml401Frameset) ||
                            StartsIgnoringCase(publicId, kHtml401Transitional);
  // This must come before the next test, which would give the same identifiers LimitedQuirks.
  // "-//W3C//DTD HTML 4.01 Transitional//EN" is Quirks with an empty system identifier and
  // LimitedQuirks with an ordinary one.
  if (html401Loose && systemId.empty()) return Mode::Quirks;
  if (html401Loose || StartsIgnoringCase(publicId, "-//W3C//DTD XHTML 1.0 Frameset//") ||
      StartsIgnoringCase(publicId, "-//W3C//DTD XHTML 1.0 Transitional//"))
    return Mode::LimitedQuirks;
  // A bare html DOCTYPE arrives here, since an empty public identifier equals none of the full
  // strings and starts with none of the prefixes.
  return Mode::Standards;
}

}  // namespace engine
