#include "panels/TB_ColorULine.h"

#include "panels/DlgCombo.h"
#include "panels/PanelCodes.h"
#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_ColorULine, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_ColorULine, CTB_Base)
  ON_CONTROL(CBN_SELENDOK, CTB_ColorULine::IDC_KIND, OnChoice)
  ON_CONTROL(CBN_SELENDOK, CTB_ColorULine::IDC_POSITION, OnChoice)
  ON_CONTROL(CBN_SELENDOK, CTB_ColorULine::IDC_WIDTH, OnChoice)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
END_MESSAGE_MAP()

namespace {

// The shown names and the CSS words, in list order.
constexpr const char16_t* kULineKindNames[] = {u"実線", u"二重線", u"点線", u"破線"};
constexpr const char16_t* kKinds[] = {u"solid", u"double", u"dotted", u"dashed"};
constexpr const char16_t* kPositionNames[] = {u"下線", u"囲み線", u"上線"};
// Empty: all four sides.
constexpr const char16_t* kPositions[] = {u"bottom", u"", u"top"};

int Chosen(const CWnd& panel, int id) {
  CDlgCombo list(panel, id);
  return list ? list->GetCurSel() : -1;
}

}  // namespace

CTB_ColorULine::~CTB_ColorULine() = default;

BOOL CTB_ColorULine::OnInitDialog() {
  CTB_Base::OnInitDialog();
  m_colour.Attach(IDC_COLOUR, this);
  m_colour.SetWindowText(u"色");
  if (CDlgCombo kinds(*this, IDC_KIND); kinds) {
    for (const char16_t* name : kULineKindNames) kinds->AddString(name);
    kinds->SetCurSel(0);
  }
  if (CDlgCombo positions(*this, IDC_POSITION); positions) {
    for (const char16_t* name : kPositionNames) positions->AddString(name);
    positions->SetCurSel(0);
  }
  if (CDlgCombo widths(*this, IDC_WIDTH); widths) {
    for (int width = 1; width <= 10; ++width) widths->AddString(FormatString(u"%d", width));
    widths->SetCurSel(0);
  }
  return TRUE;
}

CString& CTB_ColorULine::GetParameter(CString& out) {
  const int kind = Chosen(*this, IDC_KIND);
  const int position = Chosen(*this, IDC_POSITION);
  // The width is the chosen item's number; what is typed into the field is not read.
  const int width = Chosen(*this, IDC_WIDTH) + 1;
  const CString style = kind >= 0 && kind < 4 ? kKinds[kind] : u"solid";
  const CString side = position >= 0 && position < 3 ? kPositions[position] : u"bottom";
  const CString property = side.IsEmpty() ? CString(u"border") : u"border-" + side;
  out = property + FormatString(u": %dpx ", width) + style + u" " + m_colour.GetColorText();
  return out;
}

BOOL CTB_ColorULine::OwnsWindow(HWND hwnd) { return CTB_Base::OwnsWindow(hwnd) || m_colour.OwnsWindow(hwnd); }

void CTB_ColorULine::OnChoice() { ReportLine(); }

LRESULT CTB_ColorULine::OnAppNotify(WPARAM, LPARAM) {
  // Whatever the colour button reports, the line is applied again with its colour.
  ReportLine();
  return 0;
}

void CTB_ColorULine::ReportLine() {
  // One declaration: the property before the colon, the value after it.
  CString declaration;
  GetParameter(declaration);
  const int colon = declaration.Find(u':');
  CString property = declaration.Left(colon);
  CString value = declaration.Mid(colon + 1);
  property.Trim();
  value.Trim();
  if (!HandStyleChange(property, value)) NotifyDirty();
}
