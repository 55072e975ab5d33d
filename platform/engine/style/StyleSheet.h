#pragma once
// Style sheets and their rules. A STYLE element's sheet is parsed from the element's
// text and every edit of the sheet (addRule, removeRule, a rule's selector or style,
// the sheet's cssText) rewrites just the edited part of that text through the
// mutation core, so that the page's markup and the sheet never differ. Sheets of
// LINK elements and @import rules are read from local files relative to the page
// (or to the importing sheet); their edits stay in memory.
//
// `rules` lists the style rules in source order, those inside @media blocks at
// their place (each knows its media); @import rules are not among them but make
// the sheet's `imports`.
#include <optional>
#include <string>
#include <vector>

#include "platform/com/RefCounted.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/Selector.h"
#include "platform/engine/style/StyleInterfaces.h"

namespace engine {

class Cascade;
class Element;
class Style;
class StyleSheet;

class StyleRule final : public CRefCounted, public IHTMLStyleSheetRule, public IHTMLCSSRule {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  const std::u16string& selectorText() const { return m_data.selectorText; }
  // Null when the selector text is no valid selector (the rule then applies nowhere).
  const Selector* selector() const { return m_selector ? &*m_selector : nullptr; }
  const CssDeclarations& declarations() const { return m_data.declarations; }
  const std::u16string& media() const { return m_data.media; }
  // The sheet the rule is in; null once the rule was removed or its sheet re-read.
  StyleSheet* sheet() const { return m_sheet; }
  // "selector { declarations }".
  std::u16string cssText() const { return CssParser::FormatRule(selectorText(), declarations()); }

  void setDeclarations(CssDeclarations declarations);
  HRESULT setSelectorText(std::u16string_view text);

  // IHTMLStyleSheetRule
  HRESULT get_selectorText(BSTR* p) override;
  HRESULT put_selectorText(BSTR v) override;
  HRESULT get_style(IHTMLRuleStyle** p) override;
  HRESULT get_readOnly(VARIANT_BOOL* p) override;
  // IHTMLCSSRule
  HRESULT get_type(USHORT* p) override;
  HRESULT get_cssText(BSTR* p) override;
  HRESULT get_parentStyleSheet(IHTMLStyleSheet** p) override;

 private:
  friend class StyleSheet;
  friend class Style;
  StyleRule() = default;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  void assign(CssParsedRule data);

  CssParsedRule m_data;
  std::optional<Selector> m_selector;
  StyleSheet* m_sheet = nullptr;
  Style* m_style = nullptr;  // the rule's style object while someone holds it
};

class StyleSheet final : public CRefCounted, public IHTMLStyleSheet {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  // The sheet of a STYLE or LINK element.
  static CComPtr<StyleSheet> ForElement(Cascade* cascade, Element* owner);
  // A sheet of fixed text that belongs to no page (the built-in defaults).
  static CComPtr<StyleSheet> FromText(std::u16string text);

  Element* owningElement() const { return m_owner; }
  const std::vector<CComPtr<StyleRule>>& rules() const { return m_rules; }
  const std::vector<CComPtr<StyleSheet>>& imports() const { return m_imports; }
  // The sheet's @keyframes rules in source order.
  const std::vector<CssKeyframes>& keyframes() const { return m_keyframes; }
  // The declarations of the sheet's @font-face rules in source order.
  const std::vector<CssFontFace>& fontFaces() const { return m_fontFaces; }
  // The media the sheet is for (the owner's media attribute or the @import's list).
  const std::u16string& media() const { return m_media; }
  bool fromElementText() const;
  // What addresses in the sheet are relative to: its file, an importing sheet's, or the page's.
  std::u16string baseUrl() const;

  // Reads the sheet again when the owner's text, href or media changed.
  void refresh();
  // Reads again this sheet and its imports whose web text had not come when they were read
  // and has come since; true when one of them changed.
  bool reloadArrived();
  // Adds a rule before index (at the end for -1 or beyond); E_INVALIDARG for a
  // selector that is not valid. newIndex: where the rule is now.
  HRESULT insertRule(std::u16string_view selector, std::u16string_view style, LONG index, LONG* newIndex);
  HRESULT deleteRule(LONG index);
  void setText(std::u16string text);
  // The document's cascade forgets this sheet (it went with its document).
  void detach();

  // IHTMLStyleSheet
  HRESULT get_rules(IHTMLStyleSheetRulesCollection** p) override;
  HRESULT get_imports(IHTMLStyleSheetsCollection** p) override;
  HRESULT get_href(BSTR* p) override;
  HRESULT get_id(BSTR* p) override;
  HRESULT get_title(BSTR* p) override;
  HRESULT get_media(BSTR* p) override;
  HRESULT get_owningElement(IHTMLElement** p) override;
  HRESULT get_parentStyleSheet(IHTMLStyleSheet** p) override;
  HRESULT get_readOnly(VARIANT_BOOL* p) override;
  HRESULT addRule(BSTR selector, BSTR style, LONG index, LONG* newIndex) override;
  HRESULT removeRule(LONG index) override;
  HRESULT get_cssText(BSTR* p) override;
  HRESULT put_cssText(BSTR v) override;

 private:
  friend class StyleRule;
  StyleSheet() = default;
  ~StyleSheet() override;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  // The text the sheet comes from now: the STYLE element's text, or the file's.
  std::u16string currentSourceText();
  // Parses text; rule objects of keep (by new index, null for new ones) stay the same objects.
  void parse(std::u16string text, const std::vector<StyleRule*>& keep);
  void loadImports(int depth);
  // Takes the text, parses it and writes it to a STYLE owner.
  void writeText(std::u16string text, const std::vector<StyleRule*>& keep);
  // Replaces [from, to) of the text, then writeText.
  void splice(size_t from, size_t to, std::u16string_view replacement, const std::vector<StyleRule*>& keep);
  void changed();

  Cascade* m_cascade = nullptr;
  CComPtr<IUnknown> m_ownerRef;
  Element* m_owner = nullptr;
  StyleSheet* m_parent = nullptr;  // of an import
  std::u16string m_href;           // as written
  std::u16string m_url;            // absolute, of a file sheet
  std::u16string m_media;
  std::u16string m_text;
  bool m_loaded = false;
  bool m_waiting = false;  // its text is still on its way from a web server
  bool m_fetched = false;  // a LINK's text was read (only a shown sheet's is)
  int m_depth = 0;
  std::vector<CComPtr<StyleRule>> m_rules;
  std::vector<CComPtr<StyleSheet>> m_imports;
  std::vector<CssKeyframes> m_keyframes;
  std::vector<CssFontFace> m_fontFaces;
};

// A fixed list of sheets (the page's, or a sheet's imports).
class StyleSheetsCollection final : public CRefCounted, public IHTMLStyleSheetsCollection {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND
  static CComPtr<StyleSheetsCollection> Create(std::vector<CComPtr<StyleSheet>> sheets);
  HRESULT get_length(LONG* p) override;
  HRESULT item(VARIANT* index, VARIANT* result) override;

 private:
  StyleSheetsCollection() = default;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  std::vector<CComPtr<StyleSheet>> m_sheets;
};

// The rules of a sheet, as they are when asked.
class StyleSheetRulesCollection final : public CRefCounted, public IHTMLStyleSheetRulesCollection {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND
  static CComPtr<StyleSheetRulesCollection> Create(StyleSheet* sheet);
  HRESULT get_length(LONG* p) override;
  HRESULT item(LONG index, IHTMLStyleSheetRule** p) override;

 private:
  StyleSheetRulesCollection() = default;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  CComPtr<StyleSheet> m_sheet;
};

// A file: URL (or a path) as a local path; empty for other schemes.
std::string LocalPathOfUrl(std::u16string_view url);
// href resolved against base (a file: URL or a path).
std::u16string ResolveUrl(std::u16string_view base, std::u16string_view href);

}  // namespace engine
