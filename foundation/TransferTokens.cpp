#include "foundation/TransferTokens.h"

#include <deque>
#include <map>
#include <random>

#include "platform/win/Window.h"

namespace {

// Every table below is touched on the UI thread only.
struct Tables {
  DWORD next = 0;
  std::map<DWORD, HWND> windows;
  std::map<HWND, DWORD> windowTokens;
  std::map<DWORD, HICON> icons;
  std::deque<DWORD> iconOrder;
  std::map<DWORD, IUnknown*> objects;  // each holds one reference
  std::map<IUnknown*, DWORD> objectTokens;
};

Tables& T() {
  static Tables* tables = [] {
    auto* made = new Tables;
    // A random start, so that another process's tokens rarely mean anything here even before
    // the process id is compared.
    std::random_device random;
    made->next = static_cast<DWORD>(random()) | 1u;
    return made;
  }();
  return *tables;
}

DWORD NewToken() {
  DWORD token = T().next++;
  if (token == 0) token = T().next++;
  return token;
}

// Icons are made per drag and destroyed by the drop; only the newest are remembered.
constexpr size_t kIconsKept = 256;

// Windows that are gone are forgotten when a new one is named.
void ForgetDestroyedWindows() {
  for (auto it = T().windows.begin(); it != T().windows.end();) {
    if (IsWindow(it->second)) {
      ++it;
    } else {
      T().windowTokens.erase(it->second);
      it = T().windows.erase(it);
    }
  }
}

}  // namespace

DWORD CTransferTokens::ForWindow(HWND hwnd) {
  if (!hwnd) return 0;
  auto found = T().windowTokens.find(hwnd);
  if (found != T().windowTokens.end()) return found->second;
  ForgetDestroyedWindows();
  const DWORD token = NewToken();
  T().windows[token] = hwnd;
  T().windowTokens[hwnd] = token;
  return token;
}

HWND CTransferTokens::Window(DWORD token) {
  auto found = T().windows.find(token);
  if (found == T().windows.end() || !IsWindow(found->second)) return nullptr;
  return found->second;
}

DWORD CTransferTokens::ForIcon(HICON icon) {
  if (!icon) return 0;
  const DWORD token = NewToken();
  T().icons[token] = icon;
  T().iconOrder.push_back(token);
  while (T().iconOrder.size() > kIconsKept) {
    T().icons.erase(T().iconOrder.front());
    T().iconOrder.pop_front();
  }
  return token;
}

HICON CTransferTokens::Icon(DWORD token) {
  auto found = T().icons.find(token);
  return found == T().icons.end() ? nullptr : found->second;
}

DWORD CTransferTokens::ForObject(IUnknown* object) {
  if (!object) return 0;
  auto found = T().objectTokens.find(object);
  if (found != T().objectTokens.end()) return found->second;
  const DWORD token = NewToken();
  object->AddRef();
  T().objects[token] = object;
  T().objectTokens[object] = token;
  return token;
}

IUnknown* CTransferTokens::Object(DWORD token) {
  auto found = T().objects.find(token);
  if (found == T().objects.end()) return nullptr;
  found->second->AddRef();
  return found->second;
}

void CTransferTokens::RevokeObject(IUnknown* object) {
  auto found = T().objectTokens.find(object);
  if (found == T().objectTokens.end()) return;
  T().objects.erase(found->second);
  T().objectTokens.erase(found);
  object->Release();
}
