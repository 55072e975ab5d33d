#pragma once
// CClickMap2: the area editor of the image-map editor. The user picks an image of the page (or
// a file), adds areas one by one (shape, coordinates, link), reworks or removes them, and OK
// writes the image with a new map holding one area per listed area at the source caret. On
// opening it reads back a map found at the source caret or tied to the image at the caret or
// selected in the design view, so an existing map can be reworked into a new one.
//
// The editor never shows the image: its owner, the image window CClickMap1, shows it with the
// map behaviour attached, which reads the shape, the coordinates and the line colour from here
// (CClickMapArea) and writes reshaped coordinates and the mouse position back.
//
// Threads: UI thread only.
#include <vector>

#include "element/ElementPtr.h"
#include "foundation/FrameRoles.h"
#include "foundation/MoveWnd.h"
#include "foundation/SizeDialog.h"
#include "platform/mfc/CommonControlWnds.h"
#include "tables/ClickMapArea.h"
#include "tables/ClickMapMarkup.h"
#include "widgets/ColButton.h"

class IPageViews;

class CClickMap1;
struct NMTTDISPINFOW;

class CClickMap2 : public CSizeDialog, public CClickMapArea {
 public:
  static constexpr UINT IDD = 226;
  static constexpr int IDC_IMAGE = 1015;
  static constexpr int IDC_CHOOSE_IMAGE = 1007;
  static constexpr int IDC_COUNT = 1122;
  static constexpr int IDC_AREAS = 1013;
  static constexpr int IDC_LINE_COLOUR = 1005;
  static constexpr int IDC_LINK = 1014;
  static constexpr int IDC_SHAPE = 1012;
  static constexpr int IDC_ADD = 1004;
  static constexpr int IDC_UPDATE = 1006;
  static constexpr int IDC_DELETE = 1008;
  static constexpr int IDC_COORDS = 1016;
  static constexpr int IDC_POSITION = 1115;
  static constexpr int IDC_STEP_HELP = 1116;
  // The colour the area is drawn in until the user picks another: blue.
  static constexpr COLORREF kDefaultLineColour = 0xFF0000;

  CClickMap2();
  ~CClickMap2() override;

  // The window that owns the editor, shows the image and is told of changes (not owned).
  void SetOwnerWindow(CClickMap1* owner) { m_owner = owner; }
  // The frame's roles the editor reads the page and writes the source through; null ones
  // leave the editor without a page.
  void GiveRoles(const FrameRoles& roles) { m_roles = roles; }

  // ---- what the map behaviour reads and writes ----
  void GetCoords(CIntArray& coords) override;
  int GetShape() override;
  COLORREF GetLineColor() override;
  void SetCoordsText(const CString& text) override;
  void SetPositionText(const CString& text) override;

  // Fills the lists, reads back a map at the source caret or of the image there or selected in
  // the design view, loads the chosen image into the owner and shows the editor.
  void Refresh();
  void SetRectCoordinates(int left, int top, int right, int bottom);
  void SetHelpText(LPCWSTR text);
  void ClearAreas();
  // The links of the page (anchor names as "#name", then every href) and its images, relative
  // to the page, each once; the lists are emptied first.
  void FillLinkList();
  void FillImageList();
  // Adds the src of every image of the page to the image list, unchanged and without emptying it.
  void FillImageListRaw();
  // The map under the source caret: read, and the caret put after the map's source. 1 when found.
  int ReadMapAtSourceCaret();
  // The map an image uses, when the element is an image: read, 1. Otherwise 0; an image without
  // usemap gets its own src chosen in the image list.
  int ReadMapOfImage(const CElementPtr& element);
  void ReadMap(const CElementPtr& map);
  // The image chosen in the list, as an address beside the page, shown by the owner.
  void LoadSelectedImage();
  // The image, the link and the shape are given: TRUE. Otherwise the first missing one is
  // named in an error box: FALSE.
  BOOL CheckAreaInput();
  // The markup OK writes: the image and a map of a new name with the listed areas.
  CString BuildMarkup() const;
  // The markup replaces the source selection as one undoable edit and the design view follows;
  // FALSE when the views are out of step (the user is told which update to run first).
  BOOL InsertMarkup(const CString& markup);
  // The views when the source may be edited now; null (after telling the user) while design
  // edits are not yet in the source, or when there is no source view.
  IPageViews* SourceReadyForEdit() const;
  // The source text's change as one undo step, the page marked and the design view to follow.
  void CommitSourceEdit();
  // The image and map the editor was opened on rewritten in the source as one undoable edit:
  // the image keeps its other attributes and takes the chosen src and the map's name, the map
  // is replaced under its own name (an image without one gets a map of a new name after it).
  // The source selection covers what was rewritten. FALSE as InsertMarkup.
  BOOL ReplaceReadMarkup();

  // The areas in list order, as the area list shows them.
  const std::vector<CMapAreaRecord>& GetAreas() const { return m_areas; }
  // The area the inputs describe now: shape, coordinates and link as they stand.
  CMapAreaRecord AreaOfInputs() const;
  // The step help the tool tip of a control shows in the editor's state now; "" for other ids.
  CString TipTextOf(int controlId) const;

  // ---- the buttons and lists ----
  void OnImageChosen();
  void OnChooseImageFile();
  void OnShapeChosen();
  void OnAreaChosen();
  void OnAdd();
  void OnUpdate();
  void OnDelete();
  void OnLineColour();
  void OnCoordsChanged();

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // OK writes the map, then both end as Cancel does: the editor and its owner hide.
  void OnOK() override;
  void OnCancel() override;

  CColButton m_lineColour;
  CToolTipCtrl m_toolTip;
  static constexpr size_t kAnchoredCount = 13;
  CMoveWnd m_anchored[kAnchoredCount];

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  CString ItemText(int id) const;
  CString TrimmedText(int id) const;
  int SelectedIndex(int id) const;
  // Selects the entry exactly equal to the text, adding it when there is none.
  void SelectOrAdd(int id, const CString& text);
  void ShowAreaCount();
  void Relayout();
  void EndEditor(int result);
  void AttachAnchors();
  void CreateToolTips();
  // The image's own src chosen in the image list, when the list holds it.
  void SelectImageSource(const CElementPtr& image);
  CString MissingInputTip() const;

  CClickMap1* m_owner = nullptr;  // not owned
  FrameRoles m_roles;
  // The image and the map the editor read when it opened, which OK rewrites; empty when it
  // read none (OK then inserts a new image and map).
  CElementPtr m_readImage;
  CElementPtr m_readMap;
  std::vector<CMapAreaRecord> m_areas;  // one per entry of the area list, in its order
};
