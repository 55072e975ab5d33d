#pragma once
// The three small dialogs of the meta-tag menu: the expiry date of the page (234), the move
// to another page after a delay (233) and the robots choices (235). Each is built on the stack
// by its command, run modally and read after OK; the command writes the tag.
//
// Threads: UI thread only.
#include <ctime>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"
#include "platform/win/FileTime.h"

class CDataObjReader;
class CInsMetaUrlDrop;
class IPageViews;

// The expiry date: a date picker and a time picker in the user's local time, opened on the
// current date and time. OK turns them into the HTTP date the expires META needs (the same
// moment in GMT, with English names whatever the user's locale).
class CInsMeta_Expire : public CDialog {
 public:
  static constexpr UINT kTemplateId = 234;
  static constexpr int kDate = 1117;
  static constexpr int kTime = 1118;

  explicit CInsMeta_Expire(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

  BOOL OnInitDialog() override;
  void OnOK() override;

  // "Jan" to "Dec" for 1 to 12, empty otherwise.
  static const char16_t* GetMonthName(int month);
  // "Www, DD Mon YYYY HH:MM:SS" of a moment given in UTC.
  static CString FormatHttpDate(const std::tm& utc);
  // The day of `date` at the time of day of `time`, a local time, as the same moment in UTC;
  // false when the local time does not exist (the hour a clock skips) or cannot be converted.
  static bool LocalMomentToUtc(const SYSTEMTIME& date, const SYSTEMTIME& time, std::tm& utc);

  CString m_date;  // the date text after OK
};

// The move to another page: the delay in seconds (a list with a field) and the target. The
// target field takes drops: a file as a reference relative to the page, as the browse button
// gives it, and a URL or text as it is.
class CInsMeta_Move : public CDialog {
 public:
  static constexpr UINT kTemplateId = 233;
  static constexpr int kDelay = 1012;
  static constexpr int kTarget = 1016;
  static constexpr int kChoose = 1004;

  // The page's views make a chosen or dropped file a reference relative to the page; without
  // them a dropped file keeps its whole path and the browse button chooses nothing.
  explicit CInsMeta_Move(CWnd* parent = nullptr, const IPageViews* page = nullptr)
      : CDialog(kTemplateId, parent), m_page(page) {}
  ~CInsMeta_Move() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void FillDelayList();
  void OnChooseTarget();
  // What a drop makes of the target: the first file's reference relative to the page, else the
  // URL, else the text's first line, trimmed; empty when the data holds none of them.
  static CString DroppedTarget(CDataObjReader& reader, const IPageViews* page);
  // The whole seconds of a typed delay (full-width digits too, without leading zeros); false
  // when the text is not a whole number of seconds.
  static bool ReadDelay(const CString& text, CString& seconds);

  CString m_target;
  CString m_delay;

 protected:
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CInsMetaUrlDrop* m_drop = nullptr;
  const IPageViews* m_page;  // not owned; may be null
};

// The robots choices: search of this page and of linked pages, each allowed or forbidden.
class CInsMeta_Search : public CDialog {
 public:
  static constexpr UINT kTemplateId = 235;
  static constexpr int kThisAllowed = 1006;
  static constexpr int kThisForbidden = 1007;
  static constexpr int kLinkedAllowed = 1008;
  static constexpr int kLinkedForbidden = 1009;

  explicit CInsMeta_Search(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_thisPageAllowed = 0;
  int m_linkedPagesAllowed = 0;
};
