/*
 * Holds shared lists, texts and settings as function-local statics, each reached through its
 * getter. ConstructGlobalObjects calls the getters in sequence at start-up, which fixes the order
 * of construction and so the reverse order of destruction. The font list is only constructed
 * there; its names are read by the first GetInstalledFontNames call.
 */
#include "text/Globals.h"

#include <fontconfig/fontconfig.h>

#include "text/HtmlStr.h"
#include "text/NamedChar.h"
#include "text/StrArray.h"
#include "text/TagAnal.h"

namespace {

// Every family name of every font the font configuration knows, each once.
void ListFontFamilies(CStrArray& names) {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
  if (fonts) {
    // A font can carry several family names and several fonts can share one, so the inner loop
    // reads names until none is left and the sorted insert drops duplicates.
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* family = nullptr;
      for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
        const CString name = CString::FromUtf8(reinterpret_cast<const char*>(family));
        if (!name.IsEmpty()) names.InsertSortedUnique(name.GetString());
      }
    }
    FcFontSetDestroy(fonts);
  }
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
}

CStrArray& FontNameStorage() {
  static CStrArray names;
  return names;
}

}  // namespace

void ConstructGlobalObjects() {
  // The initializer of a local static runs once, so a second call finds it done and skips the
  // whole sequence.
  static const bool constructed = [] {
    FontNameStorage();
    // The first call constructs all three texts at once; the other indices only pick elements of
    // the same array.
    for (int i = 0; i < 3; ++i) GetSharedEmptyText(i);
    CNamedChar::GetTable();
    for (int i = 0; i < 4; ++i) GetCompletionTagList(i);
    GetTempFileExtension();
    GetTempFileStem();
    GetRangeStyleList();
    GetCaptionStripOffset();
    GetUndoFileExtension();
    GetUndoPropertySuffix();
    GetUndoFilePrefix();
    attrsinfo::GetGlobal();
    CTagAnal::GetTagsInfo();
    GetBorderColorTestBuffer();
    GetStyleSheetWriteArgument();
    return true;
  }();
  (void)constructed;
}

CStrArray& GetInstalledFontNames() {
  CStrArray& names = FontNameStorage();
  // An empty list means not filled yet, so if no family was found the next call asks again.
  if (names.GetSize() == 0) ListFontFamilies(names);
  return names;
}

CHtmlStr& GetBorderColorTestBuffer() {
  static CHtmlStr buffer;
  return buffer;
}

const CString& GetSharedEmptyText(int which) {
  static const CString texts[3];
  // An index outside 0 to 2 gives the first text instead of reading past the array.
  return texts[which < 0 || which > 2 ? 0 : which];
}

CStrArray& GetCompletionTagList(int which) {
  static CStrArray lists[4];
  return lists[which < 0 || which > 3 ? 0 : which];
}

const CString& GetTempFileExtension() {
  static const CString extension(u"tmp");
  return extension;
}

const CString& GetTempFileStem() {
  static const CString stem(u"duvra_back");
  return stem;
}

CString MakeTempFileName(int number) {
  CString name;
  name.Format(u"%s%d.%s", GetTempFileStem().GetString(), number, GetTempFileExtension().GetString());
  return name;
}

CStrArray& GetRangeStyleList() {
  static CStrArray list;
  return list;
}

CaptionStripOffset& GetCaptionStripOffset() {
  static CaptionStripOffset offset;
  return offset;
}

const CString& GetUndoFileExtension() {
  static const CString extension(u"rtf");
  return extension;
}

const CString& GetUndoPropertySuffix() {
  static const CString suffix(u"_property");
  return suffix;
}

const CString& GetUndoFilePrefix() {
  static const CString prefix(u"Undo_File_");
  return prefix;
}

const CString& GetStyleSheetWriteArgument() {
  static const CString argument;
  return argument;
}
