#pragma once
// CHtmlStr: the text buffer through which the editor holds and examines HTML and CSS text.
// It owns one UTF-16 string and answers questions about it by index; its searches can skip
// comments, scripts, style blocks and quoted values through a region dictionary that is
// extended lazily, only as far as a question needs.
//
// Positions are UTF-16 code-unit indexes from 0; -1 stands for "none". Flags are 1 or 0.
#include <cstddef>

#include "platform/base/Types.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CNoCaseNeedle;

class CStrArray;
class CIntArray;

class CHtmlStr : public CObject {
  DECLARE_DYNAMIC(CHtmlStr)

 public:
  // ---- Colour array -------------------------------------------------------------------------
  // One entry of a colour array: a colour and its name (or its text as found in a page).
  struct col_name {
    COLORREF value = 0;
    CString name;
    // The entry's colour equals a colour given as 0xRRGGBB.
    BOOL MatchesRgb(DWORD rgb) const;
  };
  // The colour names, the web-safe palette or the page's colours, whichever was put in last.
  class CColAr : public CArray<col_name> {
   public:
    void InsertSortedByValue(const col_name& entry);
    // Mode 2 sorts by value, any other mode by name (ordinal, case-sensitive).
    void Sort(int mode);
    void FillWebSafe();
    BOOL ContainsName(LPCWSTR name) const;
    int FindColor(DWORD rgb) const;
    int FindValueAtLeast(COLORREF value, int& index) const;
  };

  // ---- Queued replacements ------------------------------------------------------------------
  // Positions of a task refer to the text as it stood when the task was queued.
  struct Task {
    int start = 0;
    int length = 0;
    CString text;
    void Set(int start, int length, LPCWSTR text);
  };
  class TaskA : public CArray<Task> {
   public:
    // Keeps the list ordered by start; tasks with equal starts stay in the order queued.
    void Add(int start, int length, LPCWSTR text);
    void Totals(int& lengthSum, int& textLengthSum) const;
  };

  // ---- Region dictionary --------------------------------------------------------------------
  class CParseCom {
   public:
    enum Kind {
      kNone = -1,
      kComment = 1,         // "<!--" ... "-->"
      kCommentElement = 2,  // "<comment" ... "</comment>"
      kScript = 3,          // "<script" ... "</script>"
      kQuote = 4,           // a quote character ... the same quote character
      kStyle = 5,           // "<style" ... "</style>"
      kOther = 10,
    };

    struct dic_element {
      int start = 0;
      int end = 0;  // last index, inclusive
      int kind = kOther;
    };

    // The regions recorded so far: ordered by start, without overlaps or gaps, the first
    // one starting at 0. Bound for life to the buffer whose text it divides.
    class dic : public CArray<dic_element> {
     public:
      explicit dic(CHtmlStr* owner) : m_owner(owner) {}
      dic(const dic&) = delete;
      dic& operator=(const dic&) = delete;

      void CopyFrom(const dic& other);
      int Lookup(int index, dic_element* entry = nullptr) const;
      // Only what is recorded so far (kNone beyond it), unlike GetKindAt, which extends it.
      int KindAt(int index) const { return Lookup(index); }
      int LastEnd() const;
      // Full mode: comments, comment elements, scripts, quotes, style blocks, other text.
      int GetKindAt(int index, int* start = nullptr, int* end = nullptr);
      // Quote-only mode: quoted values and other text.
      int GetQuoteKindAt(int index, int* start = nullptr, int* end = nullptr);
      int FindRegion(int index, dic_element* entry);
      BOOL IsContiguous(const dic_element& entry) const;
      void AddIfContiguous(const dic_element& entry);

      CHtmlStr* Owner() const { return m_owner; }

     private:
      int Extend(int index, bool quoteOnly, int* start, int* end);

      CHtmlStr* m_owner;
    };

    // Kind of a region that would start at the index; -1 outside the text.
    static int Classify(const CHtmlStr& text, int index);

    // A scanner finds the last index of one region from its first index (-1 when the
    // region does not end within the text). Made on the stack for one region.
    class CSkip {
     public:
      explicit CSkip(const dic& d) : m_dic(d) {}
      virtual ~CSkip() = default;
      virtual int FindEnd(int start) const = 0;

     protected:
      const CHtmlStr& Text() const { return *m_dic.Owner(); }
      const dic& m_dic;
    };
    class CSkipComment : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
    };
    class CSkipComment2 : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
    };
    class CSkipScript : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
    };
    class CSkipQuote : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
    };
    class CSkipStyle : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
    };
    class CSkipOther : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
      // Just before the next quote character at or after the start; -1 when there is none.
      int FindEndBeforeQuote(int start) const;
    };
  };

  // ---- Construction, copy, text (HtmlStr.cpp) ------------------------------------------------
  CHtmlStr();
  CHtmlStr(LPCWSTR text);
  CHtmlStr(const CHtmlStr& other);
  // Assignment copies as Copy does; the dictionary stays bound to this object.
  CHtmlStr& operator=(const CHtmlStr& other);
  ~CHtmlStr() override;

  void Copy(const CHtmlStr& other);
  void SetText(LPCWSTR text);
  // The same from a piece of another text, read by length (a zero character does not end it);
  // the buffer keeps its storage, so a scratch buffer filled again and again allocates once.
  void AssignText(std::u16string_view text);
  void ClearAnalysis();
  const CString& GetText() const { return m_text; }
  int GetLength() const { return m_text.GetLength(); }
  CString GetCharAt(int index) const;
  BOOL EqualsNoCase(const CHtmlStr& other) const;

  // ---- In-place editing (HtmlStr_Edit.cpp); the analysis is left as it was -------------------
  void InsertAt(LPCWSTR text, int index);
  void InsertBeforeCharAt(int index, LPCWSTR text);
  void ReplaceRange(int start, int count, LPCWSTR text);
  // The same with the first textLength characters of text, which need no terminating zero.
  void ReplaceRange(int start, int count, const char16_t* text, int textLength);
  void DeleteRange(int first, int last);
  void DeleteRunOf(int index, WCHAR ch, int maximum);
  void StripControlChars();
  // The same for a tag's text, but for the control characters inside its quoted attribute
  // values, which are part of the values: tabs and line feeds stay as they stand, any other
  // becomes a character reference (a CR written as it stands would be read as a line feed).
  void StripControlCharsOutsideValues();
  BOOL CutAtControlChar();
  void ReplaceAllNoCase(LPCWSTR sought, LPCWSTR replacement);
  void RemoveNbspEntities();
  void DecodeLtGt();
  void TrimTrailingZeros();

  // ---- Plain searches (HtmlStr_Search.cpp) ---------------------------------------------------
  // The length of a zero-ended text (0 for none), read a block at a time: whole pages are
  // measured when they are handed over.
  static std::size_t MeasureText(LPCWSTR text);
  int FindFrom(int start, LPCWSTR sought) const;
  int FindNoCaseInRange(int start, LPCWSTR sought, int last) const;
  // The same with a needle made once, for a pattern sought again and again.
  int FindNoCaseInRange(int start, const CNoCaseNeedle& sought, int last) const;
  int FindNoCaseBefore(int start, LPCWSTR sought, LPCWSTR stop) const;
  int FindCase(LPCWSTR sought, BOOL caseSensitive, int start) const;
  BOOL StartsWithAt(int index, LPCWSTR sought) const;
  int FindAnyOf(LPCWSTR set, int start, int last = -1) const;
  int FindNotAnyOf(LPCWSTR set, int start) const;
  int FindFirstDifference(int start, LPCWSTR other) const;

  int ReverseFindChar(int start, WCHAR ch, int lowerBound = 0) const;
  int ReverseFindAnyOf(LPCWSTR set, int start, int lowerBound = 0) const;
  int ReverseFindNoCaseInRange(int start, LPCWSTR sought, int lowerBound = 0) const;
  int ReverseFindExactInRange(int start, LPCWSTR sought, int lowerBound = 0) const;
  int ReverseFindNoCase(LPCWSTR sought, int lowerBound = 0) const;
  int ReverseFindExact(LPCWSTR sought, int lowerBound = 0) const;

  // ---- Blanks and control characters (HtmlStr_Search.cpp) -------------------------------------
  static bool IsBlankChar(WCHAR ch) { return ch <= 0x20 || ch == 0xA0; }
  static bool IsSpaceChar(WCHAR ch) { return ch == 0x20 || ch == 0xA0; }
  static bool IsControlChar(WCHAR ch) { return ch < 0x20; }

  int SkipBlanks(int start) const;
  int SkipBlanksBack(int start) const;
  int FindSpace(int start) const;
  int FindSpaceBefore(int start, int limit) const;
  BOOL IsSpaceAt(int index) const;
  int FindControlChar(int start) const;
  int FindNonControlChar(int start) const;
  BOOL IsHexDigitAt(int index) const;
  BOOL AreHexDigits(int first, int last) const;
  BOOL IsNbspEntityEndAt(int index) const;
  int LengthWithoutCR() const;

  // ---- Region questions (HtmlStr_Regions.cpp) -------------------------------------------------
  BOOL IsInRegion(int index);
  BOOL IsInComment(int index);
  BOOL IsInScript(int index);
  BOOL IsInQuote(int index);
  BOOL IsInQuoteOnly(int index);
  int GetRegionEnd(int index);
  int GetScriptEnd(int index);
  BOOL IsInCssComment(int index);
  // A negative limit means no limit; otherwise the occurrence must start at or before it.
  int FindInPlainText(int start, LPCWSTR sought, int limit = -1);
  int FindOutsideCssComment(int start, LPCWSTR sought);

  // ---- Tags and attributes in the text (HtmlStr_Tags.cpp) ------------------------------------
  // Tag texts given as {start, length}; {-1, -1} when not found.
  struct Range {
    int start = -1;
    int length = -1;
  };
  BOOL IsTagNameEndAt(int index) const;
  BOOL FindStartTag(LPCWSTR name, int& position);
  int FindEndTag(LPCWSTR name, int position);
  int FindTagEnd(int index);
  int GetElementRange(LPCWSTR name, Range& range, int position);
  int GetElementContentRange(LPCWSTR name, Range& range, int position);
  int GetHeadRange(Range& range);
  BOOL FindHeadStartTag(int& position);
  int FindHeadEndTag(int position);
  void GetHtmlContent(CHtmlStr& out);
  BOOL IsSameHtmlContent(CHtmlStr& other);
  BOOL FindEnclosingTagStart(int index, int& tagStart);
  BOOL IsInStartTagOf(LPCWSTR name, int index, int* tagStart = nullptr);
  BOOL IsSlashBefore(int index) const;
  int FindLastTagStartIfClosed() const;
  void RemoveBodyContentEditable();
  void RemoveControlCharsAroundTags();
  // The same, except inside the content of elements whose line breaks are part of the page
  // (PRE, TEXTAREA, LISTING, XMP, PLAINTEXT) or of a program or sheet (SCRIPT, STYLE): a line
  // break there is shown, or ends a line comment, so removing it would change the page.
  void RemoveControlCharsAroundTagsKeepingPreformatted();
  // Only the control characters beside tags that no page means (NUL, vertical tab, form feed
  // and the like): line breaks, tabs and spaces stay, since they are the page's own layout and
  // between inline elements they are the space a reader sees.
  void RemoveStrayControlCharsAroundTags();
  void RemoveCharsAt(const CIntArray& sortedIndexes);
  void SetBaseHref(LPCWSTR path, CString& previousTag);

  int FindLeadingTagEnd();
  CString GetLeadingStartTag();
  CString GetInnerText();
  CString GetStartTagAttributes();
  CString GetTagNameOfStartTag();
  CString GetFirstTagName() const;
  CString GetTypeAttributeText() const;
  BOOL IsXmlNamespacePI() const;
  void RemoveXmlNamespacePI();
  int GetStartTagForm();

  int FindAttributeValueRange(int nameIndex, int& valueLast);
  int ParseAttributeAt(int start, int& nameFirst, int& nameLast, int& valueFirst, int& valueLast,
                       int& next);
  int ParseAttributeToken(int start, int& nameFirst, int& nameLast, int& valueFirst,
                          int& valueLast, int& next);
  BOOL GetAttributeNameOfValue(int index, CString* name = nullptr, int* nameStart = nullptr,
                               int* afterDelimiter = nullptr);
  int FindBareValueEnd(int valueStart) const;
  int SkipAttributeToken(int start);

  // ---- URLs and paths (HtmlStr_Urls.cpp) -----------------------------------------------------
  CString GetFileNamePart() const;
  CString GetLastUrlSegment() const;
  CString GetExtension() const;
  CString GetFileTitle() const;
  BOOL CutAtLastBackslash();
  BOOL CutAtLastSlash();
  void ToExistingFolder();
  BOOL IsHttpUrl() const;
  BOOL IsFileUrl() const;
  BOOL IsNeitherHttpNorFileUrl() const;

  void ToFileUrlSlashes();
  void BackslashesToSlashes();
  void SlashesToBackslashes();
  void RemoveFileScheme();
  void RemoveFileSchemes();
  void RemoveLeadingDotSlash();
  void RemoveSchemeAndLeadingSlash();
  void FileUrlToPath();
  void PathToFileUrl();
  void PercentDecode();
  static int HexDigitValue(WCHAR ch);
  void PercentDecodeByScan();
  void PercentEncodeSeparators();

  void CombineUrl(LPCWSTR base, LPCWSTR relative, CString& out) const;
  void CombineWithDocumentUrl(LPCWSTR relative, CString& out) const;
  BOOL GetRelativePath(LPCWSTR from, LPCWSTR to, CString& out) const;
  BOOL MakeRelativeFileReference(LPCWSTR base, LPCWSTR target, CString& out) const;
  BOOL MakeRelativeReference(LPCWSTR base, LPCWSTR target, CString& out) const;

  static BOOL IsLocalFileReference(LPCWSTR value);
  static void StripDoubleQuotes(CString& text);
  void MakeRelativeToDocument(CString& out) const;
  void MakeRelativeReferenceKeepQuotes(LPCWSTR value, CString& out) const;
  void MakeAbsoluteReference(LPCWSTR value, CString& out) const;
  int MakeRelativeToDocumentFile(LPCWSTR path, CString& out) const;
  void MakeQuotedRelativeReference(LPCWSTR path, CString& out) const;

  // ---- Counting, splitting, words and numbers (HtmlStr_Count.cpp) ---------------------------
  int CountCharsEntityAsOne(int first, int last) const;
  int CountCharsNoControls();
  int CountVisibleChars();
  int CountTrailingSpaces() const;
  // The first index of the space (U+0020, U+00A0 or a whole "&nbsp;") that ends at the index;
  // -1 when none ends there.
  int StepBackOverSpace(int index) const;
  int CountControlChars(int first, int last) const;

  void SplitAtRunsOf(LPCWSTR separators, CStrArray& out) const;
  void SplitAtEachOf(LPCWSTR separators, CStrArray& out) const;
  void SplitLines(CStrArray& out) const;

  static BOOL IsWordSeparator(WCHAR ch);
  BOOL IsWordStartAt(int index) const;
  BOOL IsWordEndAt(int index) const;
  int FindWordEnd(int start) const;
  BOOL IsWholeWordAt(int index, int length) const;
  int FindWholeWord(LPCWSTR sought, BOOL caseSensitive, int start) const;
  int FindWithOptions(LPCWSTR sought, BOOL caseSensitive, BOOL wholeWord, int start) const;
  int FindWholeWordNoCase(int start, LPCWSTR sought) const;
  BOOL ContainsWord(LPCWSTR word) const;
  BOOL IsBlankDelimitedAt(LPCWSTR word, int index, int length) const;

  int FindNumberEnd(int start) const;
  CString GetNumberPart() const;
  CString GetUnitPart() const;
  double GetNumberValue() const;

  // ---- Replacement tasks and HTML escaping (HtmlStr_Tasks.cpp, HtmlStr_Escape.cpp) -----------
  void QueueReplace(LPCWSTR text, int start, int length);
  void QueueInsert(LPCWSTR text, int index);
  void QueueReplaceAll(LPCWSTR search, LPCWSTR replacement, int start);
  void QueueReplaceAllNoCase(LPCWSTR search, LPCWSTR replacement, int start);
  void ApplyTaskList(TaskA& tasks);
  void ApplyTasks();

  void QueueEscapeEntities();
  void QueueRemoveControlChars();
  void QueueSpacesToNbsp(BOOL wholeRun);
  void QueueEscapeTextAndSpaces();
  void QueueLineBreaksToBr();
  void QueueBrToLineBreaks();
  void QueueLineFeedRunsToBr();
  void QueueRemoveChar(WCHAR ch);
  void QueueDecodeEntities();

  CString TextToHtml(LPCWSTR text);
  CString PlainTextToHtml(LPCWSTR text, BOOL lineBreaks) const;
  CString EscapeHtml(LPCWSTR text);
  void EscapeHtmlInPlace();
  void EscapeHtmlAndSpaces();
  void SpaceRunsToNbsp();
  CString TextToHtmlDirect(LPCWSTR text);
  int EscapeBareAmpersands();
  int EscapeAngleBrackets();
  BOOL DecodeEntityAt(int index, CString* chars = nullptr, int* length = nullptr) const;
  CString DecodeEntities(LPCWSTR text) const;
  void ListNamedCharacters(CStrArray& list) const;
  void NormalizeLineBreaks();
  BOOL FindLineBreakWithBlanks(int start, int& blankStart, int& blankEnd) const;
  void RemoveLeadingBr();
  void AppendUnlessEndsWith(LPCWSTR text);
  void RemoveLineFeeds();
  void NormalizeRtfIndents();
  void SetRepeated(LPCWSTR text, int count);
  void CollapseBlanks();
  void CollapseRunsOf(LPCWSTR set);

  // ---- CSS keyword and number helpers (HtmlStr_Css.cpp) --------------------------------------
  BOOL HasNumber() const;
  BOOL IsTimeValue() const;
  BOOL IsAngleValue() const;
  float GetAngleDegrees() const;
  void BorderWidthKeywordToPx();
  CString GetDeclarationName() const;
  CString GetField(LPCWSTR separators, int index) const;
  CString BeforeSlash() const;
  CString AfterSlash() const;

  void EnsureQuoted();
  void TrimAllBlanks();
  void TrimBlanksAndNbsp();
  void TrimLineBreakChars();
  void TrimEdgeControlChars();
  int AdjustIndexForEdgeControls(int index) const;

  BOOL EqualsAt(LPCWSTR text, int index) const;
  BOOL OccursInAt(LPCWSTR text, int index) const;
  int FindDigit(int start) const;
  int FindDelimitedWord(int start, LPCWSTR word, WCHAR separator) const;
  // Inline: the style-sheet parser asks them of every character of a value.
  static BOOL IsIdentChar(WCHAR ch) { return ((ch >= u'0' && ch <= u'9') || IsIdentStartChar(ch)) ? TRUE : FALSE; }
  static BOOL IsIdentStartChar(WCHAR ch) {
    return ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || ch == u'_') ? TRUE : FALSE;
  }
  BOOL IsIdentCharAt(int index) const;
  BOOL IsIdentStartAt(int index) const;
  BOOL IsFunctionCallAt(int index, int limit) const;
  int IdentifierStartBefore(int index) const;
  BOOL IsEscapedAt(WCHAR escape, int index) const;
  int CountRunBefore(WCHAR ch, int index) const;

  int CountNonControlChars() const;
  int IndexOfNthNonControlChar(int n) const;
  int IndexOfNthVisibleChar(int n) const;
  int CountNonBlankChars() const;
  int FindFirstNonBlank() const;
  int SkipLeadingBlanks(int limit) const;

  void MakeLowerRange(int index, int count);
  void MakeUpperText();
  void ToHexCodes();
  void DoubleBackslashes();
  void GetCharsetFromContent(CString& out);

  // ---- Charset declarations in the text (HtmlStr_Charset.cpp) --------------------------------
  // Value ranges are {start, length}; {-1, -1} when nothing was found.
  BOOL FindContentTypeCharsetRange(Range& range) const;
  BOOL FindQuotedCharsetRange(Range& range) const;
  BOOL FindCharsetRange(Range& range) const;
  BOOL GetContentTypeCharset(CString& charset) const;
  BOOL GetQuotedCharset(CString& charset) const;
  BOOL GetCharsetFromText(CString& charset) const;
  BOOL ReadCharsetParameter(CString& charset) const;
  int FindValueEnd(int start) const;
  // Through the tag analyser: 1 when the page has a head element and a meta charset
  // declaration; the index just after the head start tag is written whenever there is a head.
  BOOL FindMetaCharsetAndHead(CString& charset, int& afterHeadStartTag) const;
  void GetOrInsertMetaCharset(CString& charset);
  void InsertMetaCharset(LPCWSTR charset);
  void RemoveShiftJisSuffix();

  // ---- Links of tags and the design document (HtmlStr_Links.cpp) ------------------------------
  void RelativizeTagLinks();
  void AbsolutizeTagLinks();
  void SetBodyNotEditable();

  // ---- CSS text helpers (HtmlStr_CssText.cpp) ------------------------------------------------
  void BreakAfterSemicolons();
  void JoinDeclarationLines();
  static CString NormalizeDeclaration(LPCWSTR line);
  int DeleteBlanksAfter(int index);
  int DeleteBlanksBefore(int index);
  BOOL IsColonAt(int index, int& colon) const;
  int FindDeclarationEnd(int start) const;
  void RemoveEmptyDeclarations();
  void SplitStyleDeclarations(CStrArray& declarations) const;
  int FindFunctionCall(int start, int* close = nullptr) const;
  void SplitOutsideBrackets(LPCWSTR separators, CStrArray& pieces) const;
  void ListCssStatements(CStrArray& rows) const;
  void ListCssStatements2(CStrArray& rows) const;
  void ListCssRulesAndComments(CStrArray& comments, CIntArray& ruleNumbers) const;

  // ---- Clipboard HTML and comment marker (HtmlStr_Clipboard.cpp) ---------------------------
  // The clipboard's HTML text: seven header lines whose offsets count UTF-8 bytes of the
  // whole text, then the fragment between marker comments, with the head and tail texts
  // (start and end tags of the elements around it) outside them. Empty when the offsets
  // would not fit their nine digits.
  static void MakeClipboardHtml(LPCWSTR fragment, LPCWSTR head, LPCWSTR tail, CString& out);
  static void EncodeUtf8(const CString& text, CByteArray& bytes);
  // Writes the value over the last digits of the line's zero field (before its CR LF).
  static void PatchOffsetField(CString& line, int value);
  // The text between the first start marker and the last end marker of the buffer's text;
  // HTML without either marker (as other programs offer it) gives its body's content, or
  // all of it when it has no body; a text with only one marker gives nothing.
  void GetClipboardFragment(CString& out);
  // Every comment marker of the name (MakeCommentMarker, case-sensitive) becomes the text.
  void ReplaceCommentMarker(LPCWSTR name, LPCWSTR text);

  // ---- Colour values and names (HtmlStr_Colors.cpp) ------------------------------------------
  // Colour values are COLORREFs (0x00BBGGRR); ParseColorArgb gives 0xAARRGGBB.
  COLORREF ParseColor(float* alpha = nullptr);
  void ParseColorArgb(DWORD& value);
  COLORREF ToColorRef();
  COLORREF ToColorRefNoNames();
  COLORREF ParseHexColor() const;
  COLORREF ParseRgbFunction() const;
  COLORREF ParseRgbaFunction(float& alpha) const;
  COLORREF ParseHslFunction() const;
  COLORREF ParseHslaFunction(float& alpha) const;
  COLORREF ColorFromName() const;
  COLORREF LookupColorName();
  BOOL IsHexColorText() const;
  BOOL StartsWithRgb() const;
  BOOL StartsWithRgba() const;
  BOOL StartsWithHsl() const;
  BOOL StartsWithHsla() const;

  static CString FormatHexColor(COLORREF color);
  static CString FormatRgbColor(COLORREF color);
  static CString FormatRgbaColor(COLORREF color);
  static CString FormatHslColor(COLORREF color);
  static CString FormatHslaColor(COLORREF color);

  BOOL IsColorValue(LPCWSTR value) const;
  static BOOL IsColorFunction(LPCWSTR text);
  BOOL FindColorInDeclarations(LPCWSTR value, CString& color) const;
  BOOL GetHexColorCode(CString& code) const;
  int SkipHexDigits(int index) const;
  static BOOL IsHexDigit(WCHAR ch);
  int FindColorPropertyWord(int start) const;
  int FindColorPropertyColon(int start, int& colon) const;
  void CollectColorValues(CStrArray& colors) const;

  void EnsureColorNames();
  void BuildColorNames();
  static const CColAr& ColorNamesByValue();
  static void SwapRedBlue(col_name& entry);
  void MakeWebSafePalette();
  void SortColorsByValue();
  static void FillColorsFromStrings(const CStrArray& texts, CColAr& colors);
  // The colours the page in the design view uses, sorted by value (HtmlStr_DocumentColors.cpp).
  void CollectDocumentColors();

  CParseCom::dic& Regions() { return m_dic; }
  const CParseCom::dic& Regions() const { return m_dic; }
  TaskA& Tasks() { return m_tasks; }
  const TaskA& Tasks() const { return m_tasks; }
  CColAr& Colors() { return m_colors; }
  const CColAr& Colors() const { return m_colors; }

 protected:
  // The character at the index; the index equal to the length reads as 0. Inline: the
  // attribute and region scans ask it of every character they pass.
  WCHAR At(int index) const {
    const std::u16string& s = m_text.str();
    return index >= 0 && static_cast<std::size_t>(index) < s.size() ? s[static_cast<std::size_t>(index)] : 0;
  }
  // The same as the public operations, telling in pathFound whether a relative path could be
  // made at all (a reference to a file is never relative to a folder it shares no root with).
  BOOL MakeRelativeFileReference(LPCWSTR base, LPCWSTR target, CString& out,
                                 BOOL& pathFound) const;
  BOOL MakeRelativeReference(LPCWSTR base, LPCWSTR target, CString& out, BOOL& pathFound) const;

  CString m_text;
  CColAr m_colors;
  int m_colorNamesBuilt = 0;
  TaskA m_tasks;
  CParseCom::dic m_dic;
};
