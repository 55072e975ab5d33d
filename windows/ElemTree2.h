#pragma once
// CElemTree2: the left pane of the analysis window, the page's elements as a tree. It copies
// the main window's element tree (CETreeImpl), never the page itself: one item per element
// node, labelled "TAG .class #id". Selecting an item shows the element in the middle pane
// and, with the right-pane toggle on, its source in the third pane; while this window drives
// the main window, the element is also selected in the design and source views.
//
// Threads: UI thread only.
#include <vector>

#include "foundation/MyTree.h"
#include "element/ElementPtr.h"
#include "platform/mfc/CtrlView.h"

class CAnal;
class CETreeImpl;
class CETreeNode;

class CElemTree2 : public CTreeView {
  DECLARE_DYNCREATE(CElemTree2)

 public:
  // One item: the key the keyed tree gave it and the element-tree node index it stands for.
  struct CTreeRel {
    int myid = -1;
    int id = -1;
  };

  CElemTree2();

  void RebuildAll();
  // Replaces the branch of the old node's item by the new node.
  void RebuildBranchOfNode(int newIndex, int oldIndex);
  void RebuildSelectedBranch(int index);
  // Selects the node's item (the selection road runs); 0 when there is nothing to do.
  int SelectTargetItem(int index);
  // Selects the element in the main window's views, then here when this window follows.
  void SelectDandSView(const CElementPtr& element);
  void Update3rdViewWithCondition(int index);
  int GetSelectedNode() const;
  void GetSelectedElement(CElementPtr& element) const;

  int NodeOfKey(int key) const;
  int KeyOfNode(int index) const;
  int NodeOfItem(HTREEITEM item) const;
  static CString MakeLabel(const CETreeNode& node);

  CMyTree& GetKeyedTree() { return Keyed(); }
  const std::vector<CTreeRel>& GetItemTable() const { return m_rels; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The tree control's own class makes the window before this object hears its messages, so
  // the set-up that creation does runs once the window exists.
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU idOrMenu, LPVOID param) override;
  void OnInitialUpdate() override;
  void OnTvnSelchanged(NMHDR* notify, LRESULT* result);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CAnal* GetAnal() const;
  CETreeImpl* ElementTree() const;
  void Clear();
  void AddNodeRecursive(const CETreeNode* node, HTREEITEM parent);
  HTREEITEM InsertNodeItem(const CETreeNode& node, HTREEITEM parent, HTREEITEM after);
  void RebuildBranch(int newIndex, HTREEITEM item);
  void ForgetItemAndSubtree(HTREEITEM item);
  void RefreshMiddlePane(int index);
  // The main window's design and source views select the node's element.
  void SelectInMainViews(int index);
  void FollowInTree(int index);

  // The keyed tree works on this view's own window; it never owns it.
  CMyTree& Keyed() const;

  mutable CMyTree m_tree;
  std::vector<CTreeRel> m_rels;
};
