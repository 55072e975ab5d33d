#pragma once
// The image boxes of the style panels: a small child page that lists images by group (one
// group per source of images, so that a group can be removed whole). A click on an image
// inserts an IMG tag for it at the source selection (insert mode) or reports it to the image
// button that owns the panel (choose mode). CImgBox2 previews one image as the background of
// its page instead.
//
// Images are shown through URLs resolved against the edited page, and each keeps the path
// relative to the page as its title. A local picture that cannot be read or decoded is not
// listed; the user is told which ones were left out.
#include "foundation/FrameRoles.h"
#include "platform/mfc/DHtmlDialog.h"
#include "platform/mfc/String.h"

class CStrArray;

// A panel that lends its box to an image button for choosing: a choice is reported to that
// button. Threads: UI thread only.
class IImgBoxChooserHost {
 public:
  // The button's window; null while no button owns the panel.
  virtual HWND GetImageButtonWindow() const = 0;

 protected:
  ~IImgBoxChooserHost() = default;
};

class CImgBox : public CDHtmlDialog {
 public:
  static constexpr UINT kTemplateId = 171;
  static constexpr UINT kPageId = 206;
  // WM_APP_NOTIFY codes: an image was chosen; the panels' children are to refresh.
  static constexpr WPARAM kImageChosen = 33;
  static constexpr WPARAM kRefreshChildren = 31;

  CImgBox() : CImgBox(kPageId) {}

  // The frame's roles the box reads the page and writes the source through, handed by the
  // panel that holds it before the box is made (any may be null).
  void GiveRoles(const FrameRoles& roles) { m_roles = roles; }
  // Creates the box as a child of the panel.
  BOOL CreateBox(CWnd* panel);

  virtual void AddImage(LPCWSTR group, LPCWSTR file);
  virtual void RemoveAll();
  virtual HRESULT OnImageClick(IHTMLElement* element);

  void AddImages(LPCWSTR group, const CStrArray& files);
  void AddFolderImages(LPCWSTR folder, const CStrArray& names);
  void RemoveGroup(LPCWSTR group);
  // Replaces the source selection with an IMG tag for the path; FALSE without a source view.
  BOOL InsertImageTag(LPCWSTR path);

  BOOL OnInitDialog() override;
  HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* commandTarget, IDispatch* object) override;

  int m_insertMode = 1;
  CString m_chosen;

 protected:
  explicit CImgBox(UINT pageId) : CDHtmlDialog(kTemplateId, pageId, nullptr) {}
  // The page's window shows the changed list at its next paint.
  void Repaint();
  HRESULT OnImgClick(IHTMLElement* element) { return OnImageClick(element); }
  DECLARE_DHTML_EVENT_MAP()

  FrameRoles m_roles;

 private:
  // Adds the image; FALSE (adding nothing) for a local picture that cannot be decoded.
  BOOL AddImageChecked(LPCWSTR group, LPCWSTR file);
  void TellRefused(const CStrArray& files);
};

class CImgBox2 : public CImgBox {
 public:
  static constexpr UINT kPageId = 207;

  CImgBox2() : CImgBox(kPageId) { m_insertMode = 0; }

  // In this box the operations of the list set and clear the page's background instead.
  void AddImage(LPCWSTR group, LPCWSTR text) override { SetBodyStyle(group, text); }
  void RemoveAll() override { ClearBody(); }
  HRESULT OnImageClick(IHTMLElement*) override { return S_OK; }

  void SetBodyStyle(LPCWSTR group, LPCWSTR text);
  void ClearBody();
  // Previews the file as the page background and keeps the declaration in m_chosen.
  void ShowBackground(LPCWSTR file, LPCWSTR position, LPCWSTR repeat);

  BOOL PreTranslateMessage(MSG* msg) override;
};
