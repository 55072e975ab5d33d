/*
 * Gives names to the numbers that menus, tool bars, prompt strings and message handlers pass to
 * each other, so that a button and a menu item using the same constant raise the same WM_COMMAND.
 * Nothing is computed here: the constants are compile-time values, and being inline each is one
 * object however many sources include the header. A value has to fit in 16 bits, because
 * WM_COMMAND carries the id in the low word of wParam and the tool-bar blocks store ids as WORD.
 * Many values follow neither the listed order nor a fixed step, so an id should not be computed
 * from its neighbour.
 */
#pragma once
// The editor's command ids, each named once: the main menu, the context menus, the tool bars,
// the command strings (status-bar prompt and tool tip) and the main frame's message map all use
// these names. The values are the program's own and never change (the tool-bar layouts saved in
// the settings store them); the class library's standard commands (57600 and up, 59392 and up)
// keep the class library's values.
//
// Every command is a number of the one WM_COMMAND id space of the main frame; the quick-style
// panel's buttons and the table bar's buttons number their own commands and are not here.
#include "platform/win/WinTypes.h"

namespace command {

// ---- File menu ----
inline constexpr UINT kFileNew = 57600;
// The class library's numbers 57602, 57605 and 57606 (close, page setup, printer setup) get no
// name in this group, which is why the values jump.
inline constexpr UINT kFileOpen = 57601;
inline constexpr UINT kFileSave = 57603;
inline constexpr UINT kFileSaveAs = 57604;
// A number of the program's own, not the class library's 57605, so whatever the library ties to
// its own page-setup number does not apply to this command.
inline constexpr UINT kFilePageSetup = 33442;
inline constexpr UINT kFilePrint = 57607;
inline constexpr UINT kAppExit = 57665;
inline constexpr UINT kAppSettings = 32932;
inline constexpr UINT kFullUpdateBackupFolder = 32942;
inline constexpr UINT kTimedBackupFolder = 32943;
inline constexpr UINT kOverwriteBackupFolder = 32947;
inline constexpr UINT kStoreAsTemplate = 33438;

// ---- Edit menu ----
inline constexpr UINT kEditUndo = 32926;
inline constexpr UINT kEditRedo = 32927;
// 57643 and 57644 are the class library's standard undo and redo numbers, yet here they name the
// history commands, while kEditUndo and kEditRedo are 32926 and 32927. Library code that looks for
// undo by its standard number therefore meets kEditHistoryBack.
inline constexpr UINT kEditHistoryBack = 57643;
inline constexpr UINT kEditHistoryForward = 57644;
inline constexpr UINT kDrag2DPositioning = 32935;
inline constexpr UINT kOpenScrapbook = 32937;
// Cut, copy and paste keep the standard numbers, in which copy comes before cut. The standard find
// command would be 57636, but kFind is 32860.
inline constexpr UINT kEditCut = 57635;
inline constexpr UINT kEditCopy = 57634;
inline constexpr UINT kEditPaste = 57637;
inline constexpr UINT kFind = 32860;
inline constexpr UINT kFontColour = 32856;
inline constexpr UINT kStylePaste = 32905;
inline constexpr UINT kStyleClear = 32904;
inline constexpr UINT kClassPaste = 32909;
inline constexpr UINT kClassClear = 32908;
inline constexpr UINT kInsertDoctype = 32950;
inline constexpr UINT kLinkCheck = 32953;
inline constexpr UINT kTemplateSnippets = 32990;
inline constexpr UINT kStyleEdit = 33221;
inline constexpr UINT kAttributeEdit = 33222;

// ---- Wizards menu ----
inline constexpr UINT kWizardTable = 33240;
// The wizard numbers have holes (33242, 33244, 33248, 33249), so a range test from 33240 to 33250
// would also accept numbers that name no wizard.
inline constexpr UINT kWizardList = 33241;
inline constexpr UINT kWizardParagraph = 33243;
inline constexpr UINT kWizardImage = 33245;
inline constexpr UINT kWizardLink = 33246;
inline constexpr UINT kWizardSelect = 33247;
inline constexpr UINT kWizardBack = 33250;

// ---- View menu; the tool and status bars keep the class library's values ----
inline constexpr UINT kViewToolBar = 59392;
// 59392 and 59393 are also the child-window ids the class library gives its tool bar and status
// bar. Its frame code finds the bar to show, hide or tick by the command number alone, and another
// value would cut that link.
inline constexpr UINT kViewStatusBar = 59393;
inline constexpr UINT kCssWindow = 32879;
inline constexpr UINT kClearDesignSelection = 32918;
inline constexpr UINT kViewAlignment = 33440;
inline constexpr UINT kOpenAnalysisWindow = 33227;

// ---- Tools and Help menus ----
inline constexpr UINT kCustomizeToolBars = 33326;
inline constexpr UINT kSourceStyleDialog = 33410;
inline constexpr UINT kAppAbout = 57664;
// A number of the program's own, not the class library's help command, 57670.
inline constexpr UINT kHelp = 33406;

// ---- Synchronisation of the two views ----
inline constexpr UINT kUpdateAllDesignToSource = 32798;
// In the three paired kinds design to source has the lower number: 32798 and 32799, 32911 and
// 32913, 32802 and 32803. The partial pair is two apart, so adding 1 does not always give the
// opposite direction.
inline constexpr UINT kUpdateAllSourceToDesign = 32799;
inline constexpr UINT kPartialDesignToSource = 32911;
inline constexpr UINT kPartialSourceToDesign = 32913;
inline constexpr UINT kDelayedDesignToSource = 32802;
inline constexpr UINT kDelayedSourceToDesign = 32803;
inline constexpr UINT kForceSync = 32805;
inline constexpr UINT kApplyEdits = 32806;

// ---- Buttons of the first main bar without a menu item ----
inline constexpr UINT kPreview = 32772;
inline constexpr UINT kAnalysisWindow = 32810;
inline constexpr UINT kElementCaptions = 32861;
// The small ids 129 to 152 are spread over several groups of this header and leave no gap. The
// same numbers occur as resource ids, such as menu 133 and tool bar 138; that is no clash, since a
// resource is found by type and number together. Strings are the exception, as a command's prompt
// is stored under the command's own number.
inline constexpr UINT kDesignEditable = 130;
inline constexpr UINT kBrowseMode = 131;
inline constexpr UINT kTableGuiEdit = 129;

// ---- Context menus of the views ----
inline constexpr UINT kPlace2 = 32831;
inline constexpr UINT kBrowseBack = 32837;
inline constexpr UINT kBrowseForward = 32830;
inline constexpr UINT kSelectWholeTag = 32993;
inline constexpr UINT kStyleMenuPlaceholder = 33334;
inline constexpr UINT kInsertMenuPlaceholder = 33370;
inline constexpr UINT kShowAnchorTarget = 138;
inline constexpr UINT kStyleToClass = 139;
inline constexpr UINT kChangeColour = 152;

// ---- Style commands: font and text ----
inline constexpr UINT kFontSizeUp = 33251;
inline constexpr UINT kFontSizeDown = 33252;
inline constexpr UINT kFontName = 33262;
// Lies outside the run 33251 to 33262 that holds the other font and text commands around it, so a
// range test on that run misses this one.
inline constexpr UINT kFontSize = 140;
inline constexpr UINT kLineHeight = 33407;
inline constexpr UINT kLetterSpacing = 33408;
inline constexpr UINT kBold = 33253;
inline constexpr UINT kItalic = 33254;
inline constexpr UINT kSuperscript = 33275;
inline constexpr UINT kSubscript = 33276;
inline constexpr UINT kUnderline = 33255;
inline constexpr UINT kLineThrough = 33256;
inline constexpr UINT kOverline = 33257;
inline constexpr UINT kAlignLeft = 33258;
inline constexpr UINT kAlignRight = 33259;
inline constexpr UINT kAlignCenter = 33260;
inline constexpr UINT kAlignJustify = 33261;
inline constexpr UINT kIndentUp = 33290;
// The indent pair encloses the first-line pair: kIndentUp is 33290, the first-line commands are
// 33291 and 33292, and this is 33293. kIndentUp + 1 is therefore not its opposite.
inline constexpr UINT kIndentDown = 33293;
inline constexpr UINT kFirstLineIndentUp = 33291;
inline constexpr UINT kFirstLineIndentDown = 33292;

// ---- Style commands: blocks ----
inline constexpr UINT kDisplayBlock = 33263;
inline constexpr UINT kDisplayInline = 33264;
inline constexpr UINT kFloatLeft = 33265;
inline constexpr UINT kFloatRight = 33266;
inline constexpr UINT kVerticalAlignTop = 33277;
inline constexpr UINT kVerticalAlignMiddle = 33278;
inline constexpr UINT kVerticalAlignBottom = 33279;
// Width and height are interleaved: 33267 width up, 33268 height up, 33269 width down, 33270
// height down. The step from up to down is 2 here, 1 for the padding and 38 for the margin (33273
// to 33311).
inline constexpr UINT kWidthUp = 33267;
inline constexpr UINT kWidthDown = 33269;
inline constexpr UINT kHeightUp = 33268;
inline constexpr UINT kHeightDown = 33270;
inline constexpr UINT kPaddingUp = 33271;
inline constexpr UINT kPaddingDown = 33272;
inline constexpr UINT kMarginUp = 33273;
inline constexpr UINT kMarginDown = 33311;

// ---- Style commands: borders ----
inline constexpr UINT kBorderStyle = 33280;
// Only the top side has its four ids in a row, 33284 to 33287 for style, colour, wider and
// thinner. The right side begins the same way with 33288 and 33289, but 33290 is kIndentUp and its
// wider command is 33320. Side and property must therefore be looked up by name, not worked out as
// a base plus an offset.
inline constexpr UINT kBorderStyleLeft = 33312;
inline constexpr UINT kBorderStyleTop = 33284;
inline constexpr UINT kBorderStyleRight = 33288;
inline constexpr UINT kBorderStyleBottom = 33297;
inline constexpr UINT kBorderColour = 33338;
inline constexpr UINT kBorderColourLeft = 33281;
inline constexpr UINT kBorderColourTop = 33285;
inline constexpr UINT kBorderColourRight = 33289;
inline constexpr UINT kBorderColourBottom = 33299;
inline constexpr UINT kBorderWider = 33339;
inline constexpr UINT kBorderWiderLeft = 33282;
inline constexpr UINT kBorderWiderTop = 33286;
inline constexpr UINT kBorderWiderRight = 33320;
inline constexpr UINT kBorderWiderBottom = 33296;
inline constexpr UINT kBorderThinner = 33340;
inline constexpr UINT kBorderThinnerLeft = 33283;
inline constexpr UINT kBorderThinnerTop = 33287;
inline constexpr UINT kBorderThinnerRight = 33295;
inline constexpr UINT kBorderThinnerBottom = 33322;

// ---- Highlighters and editing panels ----
inline constexpr UINT kBackgroundColour = 132;
inline constexpr UINT kHighlighter = 133;
inline constexpr UINT kClear = 134;
inline constexpr UINT kDecoratedUnderline = 135;
inline constexpr UINT kGraphicHighlighter = 136;
inline constexpr UINT kBackgroundImage = 137;
inline constexpr UINT kBorders = 141;
inline constexpr UINT kShadow = 142;
inline constexpr UINT kBoxModel = 143;
inline constexpr UINT kAnimation = 144;
inline constexpr UINT kTextShadow = 145;
inline constexpr UINT kTransition = 146;
inline constexpr UINT kGradient = 147;
inline constexpr UINT kRadialGradient = 148;
inline constexpr UINT kFlexBox = 149;
inline constexpr UINT kMultiColumn = 150;
inline constexpr UINT kGridLayout = 151;

// ---- Insertion from the bars and the insertion pop-up ----
inline constexpr UINT kInsertTextBlock = 33342;
// These are other commands than the kTag group below, even where the subject is the same:
// kInsertForm is 33351 and kTagForm 33186. A handler mapped to one does not receive the other.
inline constexpr UINT kInsertClickableMap = 33344;
inline constexpr UINT kInsertDecoration = 33345;
inline constexpr UINT kInsertMedia = 33346;
inline constexpr UINT kInsertLineBreak = 33347;
inline constexpr UINT kInsertCentred = 33348;
inline constexpr UINT kInsertList = 33349;
inline constexpr UINT kInsertForm = 33351;
inline constexpr UINT kInsertButton = 33352;
inline constexpr UINT kInsertHeading = 33353;
inline constexpr UINT kInsertImage = 33354;
inline constexpr UINT kInsertLink = 33355;
inline constexpr UINT kInsertMeta = 33356;
inline constexpr UINT kInsertScript = 33357;
inline constexpr UINT kInsertDropDownList = 33358;
inline constexpr UINT kInsertStyle = 33359;
inline constexpr UINT kInsertTable = 33360;
inline constexpr UINT kInsertHorizontalRule = 33361;
inline constexpr UINT kInsertInlineFrame = 33362;

// ---- Insert menu: forms ----
inline constexpr UINT kTagForm = 33186;
inline constexpr UINT kTagButton = 33187;
inline constexpr UINT kTagInputButton = 33188;
inline constexpr UINT kTagInputCheckbox = 33189;
// The values 33186 to 33198 have no gap, and the input types are numbered alphabetically, from
// button (33188) to text (33197). The list here is in another order, hence the jumps.
inline constexpr UINT kTagInputRadio = 33194;
inline constexpr UINT kTagInputReset = 33195;
inline constexpr UINT kTagInputImage = 33192;
inline constexpr UINT kTagInputSubmit = 33196;
inline constexpr UINT kTagInputFile = 33190;
inline constexpr UINT kTagInputPassword = 33193;
inline constexpr UINT kTagInputText = 33197;
inline constexpr UINT kTagTextarea = 33198;
inline constexpr UINT kTagInputHidden = 33191;

// ---- Insert menu: headings, rules, breaks and frames ----
inline constexpr UINT kTagH1 = 33199;
// Heading level n is 33198 + n, so level 2 gives 33200. The neighbours are other commands: level 0
// would give kTagTextarea and level 7 kTagHr.
inline constexpr UINT kTagH2 = 33200;
inline constexpr UINT kTagH3 = 33201;
inline constexpr UINT kTagH4 = 33202;
inline constexpr UINT kTagH5 = 33203;
inline constexpr UINT kTagH6 = 33204;
inline constexpr UINT kTagHr = 33205;
inline constexpr UINT kTagBr = 33159;
inline constexpr UINT kTagNobr = 33160;
inline constexpr UINT kTagWbr = 33161;
inline constexpr UINT kTagIframe = 33206;

// ---- Insert menu: templates ----
inline constexpr UINT kTemplateNumberedList = 33417;
inline constexpr UINT kTemplatePlainList = 33418;
inline constexpr UINT kTemplateLowerAlphaList = 33419;
inline constexpr UINT kTemplateUpperAlphaList = 33420;
inline constexpr UINT kTemplateLowerRomanList = 33421;
inline constexpr UINT kTemplateUpperRomanList = 33422;
inline constexpr UINT kTemplateDiscList = 33423;
inline constexpr UINT kTemplateCircleList = 33424;
inline constexpr UINT kTemplateSquareList = 33425;
inline constexpr UINT kTemplateRedDotList = 33426;
inline constexpr UINT kTemplateRowByTable = 33429;
inline constexpr UINT kTemplateRowByFlexBox = 33430;
inline constexpr UINT kTemplateRowByInlineBlock = 33431;
inline constexpr UINT kTemplatePageStructure = 33432;
inline constexpr UINT kTemplateColumns = 33433;
inline constexpr UINT kTemplateComboBox = 33434;
inline constexpr UINT kTemplateListBox = 33435;
inline constexpr UINT kTemplateRowByListTable = 33436;

// ---- Meta-tag pop-up (menu 232): insertion of META tags ----
inline constexpr UINT kMetaCharset = 33384;
inline constexpr UINT kMetaRefresh = 33385;
inline constexpr UINT kMetaExpires = 33386;
inline constexpr UINT kMetaNoCache = 33387;
inline constexpr UINT kMetaKeywords = 33388;
inline constexpr UINT kMetaDescription = 33389;
inline constexpr UINT kMetaRobots = 33390;
inline constexpr UINT kMetaCopyright = 33392;
inline constexpr UINT kMetaAuthor = 33393;
inline constexpr UINT kMetaReplyTo = 33394;
inline constexpr UINT kMetaLanguage = 33395;
// The next numbers, 33397 to 33404, belong to the gradient editor's tool bar and have tip strings
// registered under them. A new command that took one would share its string number.
inline constexpr UINT kMetaBuild = 33396;
// The analysis window's own commands (menu 133, tool bar 138).
inline constexpr UINT kAnalLinkToThis = 32813;     // the main window's selection is shown here
inline constexpr UINT kAnalLinkToMain = 32817;     // this window's selection drives the main one
inline constexpr UINT kAnalRightPaneSync = 32820;  // the source pane follows the tree
// Start and stop are two commands, not one that toggles, and stop has the lower number. The tree
// tips below also use a pair.
inline constexpr UINT kAnalRightPaneStop = 32818;
inline constexpr UINT kAnalTreeTipsOn = 32850;
inline constexpr UINT kAnalTreeTipsOff = 32853;
inline constexpr UINT kAnalStyleSelector = 32914;
inline constexpr UINT kAnalAttributeSelector = 32915;

// ---- CSS window: its tool bar and menu ----
inline constexpr UINT kCssReflectOn = 32877;
// The other state of the kCssReflectOn button: tool bar 158 lists only kCssReflectOn, while both
// ids have a prompt and a tip.
inline constexpr UINT kCssReflectOff = 32888;
inline constexpr UINT kCssRefresh = 32881;
inline constexpr UINT kCssGather = 32889;
inline constexpr UINT kCssClearSelected = 32891;
inline constexpr UINT kCssClearAll = 32893;
// Has a menu item but no button in tool bar 158, as has kCssLoadComments.
inline constexpr UINT kCssShowHref = 32954;
// The CSS window's clipboard commands do not reuse the standard numbers, so kCssCopy (32964) and
// kEditCopy (57634) can be handled apart.
inline constexpr UINT kCssCopy = 32964;
inline constexpr UINT kCssCut = 32965;
inline constexpr UINT kCssPaste = 32966;
inline constexpr UINT kCssUndo = 32969;
inline constexpr UINT kCssRedo = 32970;
inline constexpr UINT kCssSave = 32973;
inline constexpr UINT kCssLoadComments = 32974;
inline constexpr UINT kCssFind = 32976;
inline constexpr UINT kCssInsertRow = 32978;
inline constexpr UINT kCssOpenFile = 32981;
inline constexpr UINT kCssSuckInline = 32982;
inline constexpr UINT kCssInlineCopy = 32984;
inline constexpr UINT kCssRenameClass = 32988;

}  // namespace command
