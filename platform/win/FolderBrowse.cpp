// The folder browser: a tree of the folders under a root, filled a level at a time as the
// user opens or selects a folder. The chosen folder is answered as a plain path.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/Utf.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/CommonDialogsInternal.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace fs = std::filesystem;

namespace {

// The thread that runs dialogs sets and reads it.
FolderBrowseHook g_folderBrowseHook;

constexpr int kTitle = 1101;
constexpr int kTree = 1102;

// Paths are UTF-16 in the dialog and its interface and UTF-8 for the file system; this and
// FromPath are the crossing points.
fs::path ToPath(const std::u16string& text) { return fs::path(Utf16ToUtf8(text)); }
std::u16string FromPath(const fs::path& path) { return Utf8ToUtf16(path.string()); }

// One folder shown in the tree. Nodes are only ever appended, so an index stored in a tree item
// stays good for the life of the dialog.
struct Node {
  std::u16string path;
  HTREEITEM item = nullptr;
  // Set once the subfolders have been added, so that opening the folder again does not add them
  // twice.
  bool filled = false;
};

// What the dialog procedure and SHBrowseForFolderW share. It lives on the latter's stack and the
// dialog keeps only a pointer to it, so the dialog must be destroyed before that function returns.
struct BrowseState {
  BROWSEINFOW* info;
  std::u16string root;
  std::vector<Node> nodes;  // lParam of a tree item is its index here
  std::u16string selection;
  HWND dialog = nullptr;
  // Set by OK and Cancel alike; RunCommonDialog is given its address. Which button it was is told
  // by `chosen`.
  bool done = false;
  bool chosen = false;
};

// Null until WM_INITDIALOG has stored the pointer, which is why the dialog procedure ignores
// messages that come earlier.
BrowseState* StateOf(HWND dialog) {
  return reinterpret_cast<BrowseState*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
}

// Sorted names of the direct subfolders, without those starting with a dot. A folder that cannot
// be opened gives an empty list, as the iterator then starts at its end.
std::vector<std::u16string> SubfolderNames(const std::u16string& folder) {
  std::vector<std::u16string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(ToPath(folder), error)) {
    std::error_code kindError;
    std::u16string name = FromPath(entry.path().filename());
    if (!name.empty() && name[0] != u'.' && entry.is_directory(kindError)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Adds one folder under `parent` without listing its subfolders in the tree. The label is taken by
// value because the insert record needs a writable buffer.
HTREEITEM AddNode(BrowseState& s, HTREEITEM parent, const std::u16string& path, std::u16string label) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = label.data();
  // The index this node is about to get, so nothing may be added to the list between here and the
  // push_back below.
  insert.item.lParam = static_cast<LPARAM>(s.nodes.size());
  // Looks one level ahead, so a folder with subfolders can be shown as openable before they are
  // added.
  insert.item.cChildren = SubfolderNames(path).empty() ? 0 : 1;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(
      SendMessageW(GetDlgItem(s.dialog, kTree), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  s.nodes.push_back(Node{path, item, false});
  return item;
}

void FillNode(BrowseState& s, size_t index) {
  if (index >= s.nodes.size() || s.nodes[index].filled) return;
  s.nodes[index].filled = true;
  // A copy, not a reference: AddNode appends to the same vector, which may move its elements.
  const std::u16string folder = s.nodes[index].path;
  HTREEITEM parent = s.nodes[index].item;
  for (const std::u16string& name : SubfolderNames(folder))
    AddNode(s, parent, FromPath(ToPath(folder) / ToPath(name)), name);
}

void Notify(BrowseState& s, UINT message, LPARAM lParam) {
  if (s.info->lpfn) s.info->lpfn(s.dialog, message, lParam, s.info->lParam);
}

// Selects `path`, opening the folders on the way from the root; FALSE when it is not a
// folder under the root.
BOOL SelectPath(BrowseState& s, const std::u16string& path) {
  // The comparison is on the text of the paths. With root /home/u, the path /home/u/a/b becomes
  // a/b, while /etc becomes ../../etc and is refused.
  fs::path wanted = ToPath(path).lexically_normal();
  fs::path relative = wanted.lexically_relative(ToPath(s.root));
  if (relative.empty() || *relative.begin() == "..") return FALSE;
  std::error_code error;
  if (!fs::is_directory(wanted, error)) return FALSE;
  size_t index = 0;
  HWND tree = GetDlgItem(s.dialog, kTree);
  for (const fs::path& part : relative) {
    // The root itself comes out as a single "." and so leaves the index at 0, the root's node.
    if (part == ".") continue;
    // The children must be in the list before the search below can find the next part.
    FillNode(s, index);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s.nodes[index].item));
    std::u16string childPath = FromPath(ToPath(s.nodes[index].path) / part);
    auto child = std::find_if(s.nodes.begin(), s.nodes.end(), [&](const Node& n) { return n.path == childPath; });
    // Folders the tree leaves out, such as those starting with a dot, end here. Folders opened on
    // the way stay open and the selection is unchanged.
    if (child == s.nodes.end()) return FALSE;
    index = static_cast<size_t>(child - s.nodes.begin());
  }
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.nodes[index].item));
  SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(s.nodes[index].item));
  s.selection = s.nodes[index].path;
  return TRUE;
}

INT_PTR FolderBrowseProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<BrowseState*>(lParam);
    // The state pointer and the dialog handle are both set before the first AddNode, which finds
    // the tree through the handle and may cause notifications that look up the state.
    SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    s->dialog = dialog;
    std::u16string label = FromPath(ToPath(s->root).filename());
    // The root "/" has no last part to show, so the whole path becomes its label.
    AddNode(*s, TVI_ROOT, s->root, label.empty() ? s->root : label);
    FillNode(*s, 0);
    HWND tree = GetDlgItem(dialog, kTree);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s->nodes[0].item));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s->nodes[0].item));
    s->selection = s->root;
    // Sent once the tree is filled and the root selected, so the callback can answer with
    // BFFM_SETSELECTIONW and have its choice stand.
    Notify(*s, BFFM_INITIALIZED, 0);
    SetFocus(tree);
    // FALSE tells the dialog manager that the focus has been set here.
    return FALSE;
  }
  BrowseState* s = StateOf(dialog);
  if (!s) return FALSE;
  switch (message) {
    case BFFM_SETSELECTIONW:
      // Only paths are known here: wParam FALSE would mean an item id list, which is a path too.
      return lParam ? SelectPath(*s, reinterpret_cast<LPCWSTR>(lParam)) : FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        s->chosen = LOWORD(wParam) == IDOK;
        s->done = true;
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_NOTIFY: {
      // Only the two tree notifications below carry the whole tree record; the others (focus,
      // clicks) carry their header alone.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom != kTree || (header->code != TVN_ITEMEXPANDINGW && header->code != TVN_SELCHANGEDW))
        return FALSE;
      const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
      size_t index = static_cast<size_t>(change->itemNew.lParam);
      if (index >= s->nodes.size()) return FALSE;
      if (change->hdr.code == TVN_ITEMEXPANDINGW) {
        // Runs before the branch opens, so its subfolders are there when it does. Returning FALSE
        // below lets the opening go ahead.
        FillNode(*s, index);
      } else if (change->hdr.code == TVN_SELCHANGEDW) {
        FillNode(*s, index);
        s->selection = s->nodes[index].path;
        // The callback gets a pointer into the state's own string, good only until the selection
        // next changes.
        Notify(*s, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(s->selection.c_str()));
      }
      return FALSE;
    }
  }
  return FALSE;
}

// `title` is the text above the tree; the window's caption is fixed.
DialogTemplate FolderBrowseTemplate(const std::u16string& title) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = 200;
  t.cy = 200;
  t.caption = u"フォルダーの参照";
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.items = {
      {kTitle, u"Static", title, WS_VISIBLE | SS_LEFT, 0, 7, 7, 186, 20},
      {kTree, WC_TREEVIEWW, u"",
       WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
       0, 7, 30, 186, 142},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 90, 179, 50, 14},
      {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 143, 179, 50, 14},
  };
  return t;
}

std::u16string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset and an empty HOME both fall back to the file system's root.
  return Utf8ToUtf16(home && *home ? home : "/");
}

}  // namespace

// An empty hook brings the real dialog back.
void SetFolderBrowseHook(FolderBrowseHook hook) { g_folderBrowseHook = std::move(hook); }

// Answers with a newly allocated path that the caller must free, or null on cancel, on a root that
// is not a folder, or when the dialog or the memory cannot be had. An item id list is simply a
// null-terminated UTF-16 path here, so pidlRoot is read as one.
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info) {
  if (!info) return nullptr;
  BrowseState state{info, {}, {}, {}};
  std::error_code error;
  state.root = info->pidlRoot && *info->pidlRoot ? std::u16string(info->pidlRoot) : HomeFolder();
  state.root = FromPath(fs::absolute(ToPath(state.root), error).lexically_normal());
  // Normalising keeps a trailing slash, which would leave the root without a last part for its
  // label: /home/u/ becomes /home/u, while "/" stays.
  if (state.root.size() > 1 && state.root.back() == u'/') state.root.pop_back();
  if (!fs::is_directory(ToPath(state.root), error)) return nullptr;

  InitCommonControls();
  DialogTemplate t = FolderBrowseTemplate(info->lpszTitle ? info->lpszTitle : u"");
  // WM_INITDIALOG is handled during this call, so the root and whatever the callback selected are
  // already in the state when it returns.
  HWND dialog = CreateDialogIndirectParamW(nullptr, &t, info->hwndOwner, &FolderBrowseProc,
                                           reinterpret_cast<LPARAM>(&state));
  if (!dialog) return nullptr;
  if (g_folderBrowseHook) {
    // The scripted user sees what the callback selected and answers in the dialog's place.
    FolderBrowseHook hook = g_folderBrowseHook;
    FolderBrowseRequest request{info->hwndOwner, info->lpszTitle ? info->lpszTitle : u"", state.root, state.selection};
    std::u16string folder;
    state.chosen = hook(request, &folder);
    if (state.chosen) state.selection = folder;
  } else {
    RunCommonDialog(dialog, info->hwndOwner, &state.done);
  }
  DestroyWindow(dialog);
  if (!state.chosen || state.selection.empty()) return nullptr;
  if (info->pszDisplayName) {
    std::u16string name = FromPath(ToPath(state.selection).filename());
    if (name.empty()) name = state.selection;
    // The caller's buffer must hold MAX_PATH characters; a longer name is cut to leave room for
    // the terminator, which the copy below includes.
    name.resize(std::min<size_t>(name.size(), MAX_PATH - 1));
    std::copy(name.c_str(), name.c_str() + name.size() + 1, info->pszDisplayName);
  }
  // Freed by CoTaskMemFree, which frees from the C heap.
  auto* item = static_cast<char16_t*>(std::malloc((state.selection.size() + 1) * sizeof(char16_t)));
  if (!item) return nullptr;
  std::copy(state.selection.c_str(), state.selection.c_str() + state.selection.size() + 1, item);
  return item;
}

// `path` must have room for MAX_PATH characters. A path that does not fit with its terminator is
// not cut: the buffer becomes an empty string and the result is FALSE.
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE item, LPWSTR path) {
  if (!item || !path) return FALSE;
  std::u16string text = item;
  if (text.empty() || text.size() >= MAX_PATH) {
    path[0] = 0;
    return FALSE;
  }
  std::copy(text.c_str(), text.c_str() + text.size() + 1, path);
  return TRUE;
}

// Makes an item from an absolute path that exists, be it a file or a folder. The attributes are
// not looked up and come back as 0.
HRESULT SHILCreateFromPath(LPCWSTR path, PIDLIST_ABSOLUTE* item, DWORD* attributes) {
  if (attributes) *attributes = 0;
  if (!item) return E_INVALIDARG;
  *item = nullptr;
  if (!path || !*path) return E_FAIL;
  std::u16string text = path;
  if (text.rfind(u"\\\\?\\", 0) == 0) text.erase(0, 4);
  std::replace(text.begin(), text.end(), u'\\', u'/');
  while (text.size() > 1 && text.back() == u'/') text.pop_back();
  std::error_code error;
  if (text.empty() || text[0] != u'/' || !std::filesystem::exists(ToPath(text), error)) return E_FAIL;
  auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  if (!copy) return E_OUTOFMEMORY;
  std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
  *item = copy;
  return S_OK;
}

// Size in bytes with the terminator: "/a" takes 6. A null item has size 0.
UINT ILGetSize(PCIDLIST_ABSOLUTE item) {
  return item ? static_cast<UINT>((std::u16string_view(item).size() + 1) * sizeof(char16_t)) : 0;
}

// The copy belongs to the caller and goes back through ILFree; null when there is no memory.
PIDLIST_ABSOLUTE ILClone(PCIDLIST_ABSOLUTE item) {
  if (!item) return nullptr;
  const UINT size = ILGetSize(item);
  auto* copy = static_cast<char16_t*>(std::malloc(size));
  if (copy) std::copy(item, item + size / sizeof(char16_t), copy);
  return copy;
}

// Pairs with the malloc used for the items made in this file; null is allowed.
void ILFree(PIDLIST_ABSOLUTE item) { std::free(item); }
