// The resources of the main tool bars and the dialogs around them: tool-bar resource 209 with
// its picture strip, the two pictures of the preview button's other modes (175, 176), the
// customisation dialog (208), the input window that hosts a panel (273), the settings dialog
// with its form (116, HTML 177) and the view-alignment dialog (328).
#include <vector>

#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/CommandIds.h"
#include "resources/Resources.h"

QV_EMBEDDED(resources_toolbar_ToolBar209_png);
QV_EMBEDDED(resources_toolbar_Bitmap175_png);
QV_EMBEDDED(resources_toolbar_Bitmap176_png);
QV_EMBEDDED(resources_settings_Settings177_html);

namespace {

constexpr UINT kIdOk = 1;
constexpr UINT kIdCancel = 2;
// The 16-bit form of -1, the customary id for controls that are not looked up. Both texts of
// dialog 328 carry it, so the id cannot tell them apart.
constexpr UINT kIdStatic = 0xFFFF;

// Every button of the main bars, 0 standing for a separator, in the order of the picture strip.
constexpr WORD kToolBar209[] = {
    command::kFileNew, command::kFileOpen, command::kFileSave, command::kFilePrint, 0,
    command::kFind, command::kEditCut, command::kEditCopy, command::kEditPaste,
    command::kAttributeEdit, command::kStyleEdit, 0, command::kStylePaste, command::kStyleClear,
    command::kClassPaste, command::kClassClear, command::kFontColour, command::kTemplateSnippets, 0,
    command::kPreview, command::kDrag2DPositioning, command::kUpdateAllDesignToSource,
    command::kPartialDesignToSource, command::kUpdateAllSourceToDesign,
    command::kPartialSourceToDesign, command::kAnalysisWindow, command::kElementCaptions,
    command::kCssWindow, command::kClearDesignSelection, 0, command::kEditHistoryBack,
    command::kEditHistoryForward, command::kEditUndo, command::kEditRedo, 0, command::kAppSettings,
    command::kOpenScrapbook, command::kWidthUp, command::kWidthDown, command::kHeightUp,
    command::kHeightDown, command::kPaddingUp, command::kPaddingDown, command::kMarginUp,
    command::kMarginDown, command::kBorderStyleLeft, command::kBorderColourLeft,
    command::kBorderWiderLeft, command::kBorderThinnerLeft, command::kBorderStyleTop,
    command::kBorderColourTop, command::kBorderWiderTop, command::kBorderThinnerTop,
    command::kBorderStyleRight, command::kBorderColourRight, command::kBorderWiderRight,
    command::kBorderThinnerRight, command::kBorderStyleBottom, command::kBorderColourBottom,
    command::kBorderWiderBottom, command::kBorderThinnerBottom, command::kFontSizeUp,
    command::kFontSizeDown, command::kFontName, command::kBold, command::kItalic,
    command::kSuperscript, command::kSubscript, command::kUnderline, command::kLineThrough,
    command::kOverline, command::kAlignLeft, command::kAlignRight, command::kAlignCenter,
    command::kAlignJustify, command::kIndentUp, command::kIndentDown, command::kDisplayBlock,
    command::kDisplayInline, command::kFloatLeft, command::kFloatRight, command::kVerticalAlignTop,
    command::kVerticalAlignMiddle, command::kVerticalAlignBottom, command::kBorderStyle,
    command::kBorderColour, command::kBorderWider, command::kBorderThinner,
    command::kInsertTextBlock, command::kInsertClickableMap, command::kInsertDecoration,
    command::kInsertMedia, command::kInsertLineBreak, command::kInsertCentred,
    command::kInsertTable, command::kInsertList, command::kInsertForm, command::kInsertButton,
    command::kInsertHeading, command::kInsertHorizontalRule, command::kInsertInlineFrame,
    command::kInsertImage, command::kInsertLink, command::kInsertMeta, command::kInsertScript,
    command::kInsertDropDownList, command::kInsertStyle, command::kTableGuiEdit,
    command::kBackgroundColour, command::kHighlighter, command::kClear,
    command::kDecoratedUnderline, command::kGraphicHighlighter, command::kBackgroundImage,
    command::kLineHeight, command::kLetterSpacing, command::kFontSize, command::kBorders,
    command::kShadow, command::kBoxModel, command::kAnimation, command::kTextShadow,
    command::kTransition, command::kGradient, command::kRadialGradient, command::kFlexBox,
    command::kMultiColumn, command::kGridLayout,
};

// The RT_TOOLBAR block: version 1, picture width and height, count, then the commands.
const std::vector<WORD>& ToolBarBlock() {
  // The lambda runs on the first call alone and the vector then lives until the process ends. The
  // registration below passes a pointer into it, which therefore stays valid whether or not the
  // resource table copies the data.
  static const std::vector<WORD> block = [] {
    // The count is taken from the array, so it follows when a command is added, and it includes
    // the zeros, because a separator takes up an entry of its own. The header is four words long:
    // kFileNew lands at index 4, and the first separator, the fifth entry, at index 8.
    std::vector<WORD> words{1, 16, 15, static_cast<WORD>(sizeof kToolBar209 / sizeof kToolBar209[0])};
    words.insert(words.end(), std::begin(kToolBar209), std::end(kToolBar209));
    return words;
  }();
  return block;
}

// Adds WS_VISIBLE for each item, so callers pass just the styles that differ. The extended style
// is fixed at 0.
DialogItemTemplate Item(UINT id, const char16_t* className, std::u16string text, DWORD style, short x, short y,
                        short cx, short cy) {
  return DialogItemTemplate{id, className, std::move(text), WS_VISIBLE | style, 0, x, y, cx, cy};
}

// DS_SETFONT says that the template carries a font, so it goes in here together with the face and
// point size. The items and the extended style are left for the caller, who has to set them before
// the template is registered.
DialogTemplate Dialog(DWORD style, short cx, short cy, std::u16string caption, std::u16string face, WORD points) {
  DialogTemplate dialog;
  dialog.style = style | DS_SETFONT;
  dialog.cx = cx;
  dialog.cy = cy;
  dialog.caption = std::move(caption);
  dialog.faceName = std::move(face);
  dialog.pointSize = points;
  return dialog;
}

}  // namespace

// A resource is registered under its type and its number together: 209 is used twice here, as
// RT_TOOLBAR for the commands and as RT_BITMAP for their pictures.
void RegisterToolBarResources() {
  const std::vector<WORD>& block = ToolBarBlock();
  // The length is given in bytes, so the number of words is multiplied by the size of a WORD. A
  // block of 10 words, for instance, would be passed as 20 bytes.
  AfxRegisterDataResource(RT_TOOLBAR, 209, reinterpret_cast<const BYTE*>(block.data()), block.size() * sizeof(WORD));
  AfxRegisterImageResource(RT_BITMAP, 209, qv_embedded_resources_toolbar_ToolBar209_png,
                           qv_embedded_resources_toolbar_ToolBar209_png_size);
  AfxRegisterImageResource(RT_BITMAP, 175, qv_embedded_resources_toolbar_Bitmap175_png,
                           qv_embedded_resources_toolbar_Bitmap175_png_size);
  AfxRegisterImageResource(RT_BITMAP, 176, qv_embedded_resources_toolbar_Bitmap176_png,
                           qv_embedded_resources_toolbar_Bitmap176_png_size);

  // 208: the tool-bar customisation dialog, a tool window; centred, so that it leaves the bars
  // free for the buttons dragged onto them.
  DialogTemplate custom = Dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 186, 123,
                                 u"ツールバーボタンの追加", u"MS Shell Dlg", 8);
  // The helper has no parameter for the extended style, so the small tool-window caption is
  // requested here, before the template is moved away.
  custom.exStyle = WS_EX_TOOLWINDOW;
  // The list fills x 0 to 140 and the hint runs from 142 to 183, within the width of 186.
  // LVS_SINGLESEL keeps the selection to one row at a time.
  custom.items = {
      Item(1018, WC_LISTVIEWW, u"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, 0, 0, 140, 122),
      Item(kIdStatic, u"Static", u"左のアイコンをツールバーにドラッグ＆ドロップしてください。", SS_LEFT, 142, 4, 41, 64),
  };
  // The template is given up with std::move, so it has to be complete by now and must not be read
  // afterwards.
  AfxRegisterDialogResource(208, std::move(custom));

  // 273: the input window that hosts a panel above its OK and Cancel buttons.
  DialogTemplate input = Dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 120, 60, u"入力ウィンドウ",
                                u"MS UI Gothic", 9);
  // The buttons start at y 44 of 60, which keeps the space above them for the panel. They run from
  // x 40 to 77 and from 80 to 117, inside the width of 120. Ids 1 and 2 are the standard OK and
  // Cancel ids, which a Win32 dialog also sends for Enter and Esc.
  input.items = {Item(kIdOk, u"Button", u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 44, 37, 13),
                 Item(kIdCancel, u"Button", u"キャンセル", WS_TABSTOP, 80, 44, 37, 13)};
  AfxRegisterDialogResource(273, std::move(input));

  // 116: the settings dialog; its face is the form page 177.
  AfxRegisterDialogResource(116, Dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 322, 201,
                                        u"アプリケーションの設定", u"MS UI Gothic", 9));
  // The page is raw data under RT_HTML, passed with its embedded length, so nothing here relies on
  // a closing zero byte.
  AfxRegisterDataResource(RT_HTML, 177, qv_embedded_resources_settings_Settings177_html,
                          qv_embedded_resources_settings_Settings177_html_size);

  // 328: where the design and source views stand.
  DialogTemplate align = Dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 251, 65,
                                u"デザイン・ソースビューの配置について", u"MS UI Gothic", 9);
  // The two choices are BS_RADIOBUTTON and not the automatic kind, so a click does not move the
  // mark by itself: the dialog's code has to check one and clear the other. Ids 1006 and 1007 need
  // to be unique within this dialog only; template 191 uses 1006 for a button of its own.
  align.items = {
      Item(1007, u"Button", u"縦に並ぶ", BS_RADIOBUTTON | WS_TABSTOP, 10, 8, 80, 10),
      Item(1006, u"Button", u"横に並ぶ", BS_RADIOBUTTON | WS_TABSTOP, 10, 22, 80, 10),
      Item(kIdStatic, u"Static", u"デザインビューとソースビューの並び方を指定します。", SS_LEFT, 10, 38, 180, 8),
      Item(kIdStatic, u"Static", u"指定した並び方は、即座ではなく、次回ソフトを立ち上げたときに反映します。", SS_LEFT,
           10, 48, 235, 8),
      Item(kIdOk, u"Button", u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 194, 7, 50, 14),
      Item(kIdCancel, u"Button", u"キャンセル", WS_TABSTOP, 194, 24, 50, 14),
  };
  AfxRegisterDialogResource(328, std::move(align));
}
