// The product's records in the registry for its removal: the uninstall entry
// that Programs and Features (Add/Remove Programs) lists, written by every
// installation, and its deletion together with the directory record.
#include <cstring>

#include "product/product_data.h"
#include "shell/setup_shell.h"
#include "shell/uninstall.h"

namespace {

void setText(HKEY key, const char* name, const char* text) {
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>(lstrlenA(text) + 1));
}

void setNumber(HKEY key, const char* name, DWORD number) {
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

}  // namespace

void recordUninstallEntry(const char* target, uint32_t kilobytes) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, UninstallKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  char text[TargetBufferSize + sizeof UninstallerFileName + 8];
  lstrcpynA(text, SuccessMessage, ProductNameLength + 1);
  setText(key, "DisplayName", text);
  setText(key, "DisplayVersion", VersionNumber);
  setText(key, "InstallLocation", target);
  // "TARGET\UNINSTAL.EXE", quoted, then " /S" for the quiet one.
  text[0] = '"';
  std::strcpy(text + 1, target);
  if (text[std::strlen(text) - 1] != '\\') std::strcat(text, "\\");
  std::strcat(text, UninstallerFileName);
  std::strcat(text, "\" /S");
  setText(key, "QuietUninstallString", text);
  text[std::strlen(text) - 3] = 0;
  setText(key, "UninstallString", text);
  setNumber(key, "EstimatedSize", kilobytes);
  setNumber(key, "NoModify", 1);
  setNumber(key, "NoRepair", 1);
  RegCloseKey(key);
}

void removeProductRecords() {
  RegDeleteKeyA(HKEY_CURRENT_USER, UninstallKey);
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, RecordKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, RecordValue);
  DWORD subkeys = 1, values = 1;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                   nullptr, nullptr, nullptr);
  RegCloseKey(key);
  if (subkeys == 0 && values == 0) RegDeleteKeyA(HKEY_CURRENT_USER, RecordKey);
}
