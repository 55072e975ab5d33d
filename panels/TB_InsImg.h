#pragma once
// CTB_InsImg: the resizable image insertion panel. It gathers pictures into an image box in
// groups (the page's own images, whole folders, chosen files), each named by a label that the
// group list shows so that the group can be removed again. In the tool bars' instance a click
// on a picture inserts an IMG tag at the source caret; the instance an image button owns
// reports the click to that button instead (SetImageButton).
//
// Threads: UI thread only, like every window.
#include "panels/TB_Base.h"
#include "platform/mfc/CommonControlWnds.h"
#include "dialogs/ImgBox.h"

class CImgButton;
struct NMTTDISPINFOW;

class CTB_InsImg : public CTB_Base, public IImgBoxChooserHost {
 public:
  static constexpr UINT IDD = 159;
  static constexpr int IDC_COLLECT = 1059;
  static constexpr int IDC_CLEAR_ALL = 1004;
  static constexpr int IDC_GROUPS = 1012;
  static constexpr int IDC_REMOVE = 1031;
  static constexpr int IDC_ADD = 1032;
  // The label of the group of the images the edited page uses.
  static constexpr const char16_t* kPageImagesLabel = u"used_in_this_page";
  // The name the add dialog proposes; confirming it chooses the whole folder.
  static constexpr const char16_t* kWholeFolderName = u"このフォルダの画像ファイル全て";

  CTB_InsImg();
  ~CTB_InsImg() override;

  // Remembers the owning button and puts the box into choose mode: a click on a picture is
  // kept in the box and reported to the button instead of being inserted.
  void SetImageButton(CImgButton* button);
  HWND GetImageButtonWindow() const override;

  // The page's images, under kPageImagesLabel (button 1059).
  void OnCollectPageImages();
  // Empties the box and the group list (button 1004).
  void OnClearAll();
  // Removes the group selected in the list, and its pictures (button 1031).
  void OnRemoveFolder();
  // A folder or files chosen in the picture dialog (button 1032).
  void OnAdd();

  // `path` relative to the edited page (unchanged when it cannot be made relative).
  CString MakeRelative(const CString& path) const;
  // A path ending in kWholeFolderName is cut to its folder: TRUE. Any other path: FALSE.
  static BOOL ResolveFolderChoice(CString& path);
  // Every jpg, gif, jpeg, png and svg picture of the folder, in that order, as paths, without repeats.
  static void ListFolderImages(const CString& folder, CStrArray& files);
  // The tool tip of a control of the panel; "" for any other id.
  static CString TipTextOf(int controlId);
  // Copies `text` into the record's own buffer, zeroed first and cut to fit.
  static void CopyTipText(NMTTDISPINFOW* info, const CString& text);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  CImgBox m_box;
  CToolTipCtrl m_toolTip;
  CImgButton* m_imageButton = nullptr;  // not owned; null in the tool bars' instance

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The box fills the panel below the group list.
  void LayoutBox();
  void CreateToolTips();
  void OnToolTipText(NMTTDISPINFOW* info);
  // Adds the label to the group list unless it is there (ignoring case), and selects it.
  void AddFolderToList(const CString& label);

  DECLARE_MESSAGE_MAP()
  void OnSize(UINT type, int cx, int cy);
};
