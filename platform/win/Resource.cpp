/*
 * Keeps a program's resources in one process-wide table keyed by type and id, and answers
 * Win32-style resource calls from it. Registration moves a template, table or text into a heap
 * record, or stores just the address and size of a byte block. Lookups hand out the record's own
 * address as the handle, or pointers into the record, so nothing is copied except by LoadStringW.
 * One mutex guards the table but not the use of returned pointers, which AfxClearResources ends.
 */
#include "platform/win/Resource.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <variant>

namespace {

// Does not own its bytes: whoever registers them must keep them alive for as long as they can be
// looked up.
struct Block {
  const BYTE* data = nullptr;
  size_t size = 0;
};

// One registered resource. HRSRC and HGLOBAL both point at it.
struct Record {
  std::variant<DialogTemplate, MenuTemplate, std::vector<ACCEL>, std::u16string, Block> value;
};

struct Table {
  std::mutex lock;
  // Ordered by type, then id, which is what makes EnumResourceNamesW report ids in ascending
  // order.
  std::map<std::pair<UINT_PTR, UINT>, std::unique_ptr<Record>> records;
  // Replaced records stay alive: a caller may still hold the template it looked up.
  std::vector<std::unique_ptr<Record>> replaced;
  // The type and id of every registration that replaced another since the last clear.
  std::vector<std::pair<LPCWSTR, UINT>> twice;
};

Table& Resources() {
  // Built on first use, so registrations made by static initialisers in other source files find it
  // ready.
  static Table table;
  return table;
}

// Types compare by pointer value, not by text: RT_DIALOG gives key 5, and a named type matches
// only through the same pointer.
UINT_PTR TypeKey(LPCWSTR type) { return reinterpret_cast<UINT_PTR>(type); }

void Put(LPCWSTR type, UINT id, Record record) {
  Table& t = Resources();
  std::lock_guard<std::mutex> guard(t.lock);
  auto& slot = t.records[{TypeKey(type), id}];
  if (slot) {
    // Moving the unique_ptr leaves the record at its address, so handles already given out still
    // pass Check.
    t.replaced.push_back(std::move(slot));
    // Added once per replacement: registering the same pair three times lists it twice.
    t.twice.emplace_back(type, id);
  }
  slot = std::make_unique<Record>(std::move(record));
}

Record* Find(LPCWSTR type, UINT id) {
  Table& t = Resources();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.records.find({TypeKey(type), id});
  return it == t.records.end() ? nullptr : it->second.get();
}

// A handle is good when it names a record that is still registered or was replaced.
Record* Check(const void* handle) {
  // The handle is only compared with known addresses and never dereferenced, so an unknown value
  // yields null.
  if (!handle) return nullptr;
  Table& t = Resources();
  std::lock_guard<std::mutex> guard(t.lock);
  for (auto& [key, record] : t.records)
    if (record.get() == handle) return record.get();
  for (auto& record : t.replaced)
    if (record.get() == handle) return record.get();
  return nullptr;
}

}  // namespace

void AfxRegisterDialogResource(UINT id, DialogTemplate dialog) {
  Put(RT_DIALOG, id, Record{std::move(dialog)});
}
void AfxRegisterMenuResource(UINT id, MenuTemplate menu) {
  Put(RT_MENU, id, Record{std::move(menu)});
}
void AfxRegisterAcceleratorResource(UINT id, std::vector<ACCEL> table) {
  Put(RT_ACCELERATOR, id, Record{std::move(table)});
}
void AfxRegisterStringResource(UINT id, std::u16string text) {
  Put(RT_STRING, id, Record{std::move(text)});
}
void AfxRegisterImageResource(LPCWSTR type, UINT id, const BYTE* png, size_t size) {
  Put(type, id, Record{Block{png, size}});
}
void AfxRegisterDataResource(LPCWSTR type, UINT id, const BYTE* data, size_t size) {
  Put(type, id, Record{Block{data, size}});
}

// The shared icons made from the resources (Resource_Images.cpp) go with them.
void AfxForgetSharedImages();

void AfxClearResources() {
  // Called before the lock is taken, because std::mutex is not recursive and any table lookup made
  // from there would deadlock.
  AfxForgetSharedImages();
  Table& t = Resources();
  std::lock_guard<std::mutex> guard(t.lock);
  t.records.clear();
  t.replaced.clear();
  t.twice.clear();
}

std::vector<std::pair<LPCWSTR, UINT>> AfxResourcesRegisteredTwice() {
  Table& t = Resources();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.twice;
}

const DialogTemplate* AfxFindDialogTemplate(UINT id) {
  Record* r = Find(RT_DIALOG, id);
  // get_if also gives null when the record holds another kind, such as a raw block registered
  // under RT_DIALOG.
  return r ? std::get_if<DialogTemplate>(&r->value) : nullptr;
}

const MenuTemplate* AfxFindMenuTemplate(UINT id) {
  Record* r = Find(RT_MENU, id);
  return r ? std::get_if<MenuTemplate>(&r->value) : nullptr;
}

bool AfxFindImageResource(LPCWSTR type, UINT id, const BYTE** png, size_t* size) {
  Record* r = Find(type, id);
  const Block* block = r ? std::get_if<Block>(&r->value) : nullptr;
  // An empty block counts as not found here, though FindResourceW still returns a handle for it;
  // the outputs stay untouched on failure.
  if (!block || !block->data || block->size == 0) return false;
  if (png) *png = block->data;
  if (size) *size = block->size;
  return true;
}

const std::vector<ACCEL>* AfxFindAcceleratorTable(UINT id) {
  Record* r = Find(RT_ACCELERATOR, id);
  return r ? std::get_if<std::vector<ACCEL>>(&r->value) : nullptr;
}

HINSTANCE AfxGetResourceHandle() { return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x400000)); }
HINSTANCE AfxGetInstanceHandle() { return AfxGetResourceHandle(); }

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
  // Only numeric names pass; the module is ignored, so any handle gives the same result.
  if (!IS_INTRESOURCE(name) || !type) return nullptr;
  UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(name));
  return reinterpret_cast<HRSRC>(Find(type, id));
}

BOOL EnumResourceNamesW(HMODULE module, LPCWSTR type, ENUMRESNAMEPROCW proc, LONG_PTR param) {
  if (!type || !proc) return FALSE;
  // The ids are taken first: the callback may look resources up (or register them).
  std::vector<UINT> ids;
  {
    // The lock must be released before the callbacks run, or one that looks up a resource would
    // deadlock.
    Table& t = Resources();
    std::lock_guard<std::mutex> guard(t.lock);
    for (auto& [key, record] : t.records)
      if (key.first == TypeKey(type)) ids.push_back(key.second);
  }
  if (ids.empty()) return FALSE;
  // Stopping early still returns TRUE; ids registered by a callback are not visited in this pass.
  for (UINT id : ids)
    if (!proc(module, type, MAKEINTRESOURCEW(id), param)) break;
  return TRUE;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) { return Check(resource) ? resource : nullptr; }

LPVOID LockResource(HGLOBAL data) {
  Record* r = Check(data);
  if (!r) return nullptr;
  // The pointer leads into the live record, so writing through it would change what later lookups
  // see.
  return std::visit(
      [](auto& value) -> LPVOID {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, Block>)
          return const_cast<BYTE*>(value.data);
        else if constexpr (std::is_same_v<T, std::vector<ACCEL>>)
          return value.data();
        else if constexpr (std::is_same_v<T, std::u16string>)
          return value.data();
        else
          return &value;
      },
      r->value);
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  Record* r = Check(resource);
  if (!r) return 0;
  // Sizes are in bytes: a string of 3 UTF-16 units gives 6, without its terminator. A template
  // gives only its struct size, not the text and items it owns.
  return std::visit(
      [](auto& value) -> DWORD {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, Block>)
          return static_cast<DWORD>(value.size);
        else if constexpr (std::is_same_v<T, std::vector<ACCEL>>)
          return static_cast<DWORD>(value.size() * sizeof(ACCEL));
        else if constexpr (std::is_same_v<T, std::u16string>)
          return static_cast<DWORD>(value.size() * sizeof(char16_t));
        else
          return static_cast<DWORD>(sizeof(T));
      },
      r->value);
}

// Nothing to release, as the table owns the records; Win32 also returns FALSE for success here.
BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int maxCount) {
  if (!buffer) return 0;
  Record* r = Find(RT_STRING, id);
  const std::u16string* text = r ? std::get_if<std::u16string>(&r->value) : nullptr;
  // Here buffer is the address of a pointer variable, so it needs room for a pointer, not
  // characters.
  if (maxCount == 0) {
    *reinterpret_cast<const char16_t**>(buffer) = text ? text->c_str() : nullptr;
    return text ? static_cast<int>(text->size()) : 0;
  }
  if (maxCount < 0) return 0;
  if (!text) {
    buffer[0] = 0;
    return 0;
  }
  // One place is reserved for the terminator: 10 characters with maxCount 5 copy 4 and put the
  // zero at buffer[4].
  size_t count = std::min<size_t>(text->size(), static_cast<size_t>(maxCount - 1));
  std::copy_n(text->data(), count, buffer);
  buffer[count] = 0;
  return static_cast<int>(count);
}
