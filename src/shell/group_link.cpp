// The group's item as a shell link through COM (IShellLinkA and IPersistFile).
// ole32 and shell32 are loaded at run time by their full path in the system
// directory: the stub imports neither (its imports are DLLs Windows always
// takes from there), and the dialog's run never needs them. One call loads,
// uses and releases everything in reverse order; nothing outlives it.
#include "shell/group_link.h"

#include <objidl.h>
#include <shlobj.h>

#include <cstring>

#include "platform/platform.h"
#include "product/product_data.h"
#include "shell/setup_shell.h"

namespace {

// The class and interfaces, written out so that the stub links no GUID library.
constexpr CLSID ShellLinkClass = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID ShellLinkInterface = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID PersistFileInterface = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

using CoInitializeCall = HRESULT(WINAPI*)(void*);
using CoUninitializeCall = void(WINAPI*)();
using CoCreateInstanceCall = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
using GetFolderPathCall = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, char*);

// Loads the DLL of that name from the system directory, never from elsewhere.
HMODULE loadSystemDll(const char* name) {
  char path[MAX_PATH];
  const UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length + 1 + std::strlen(name) >= MAX_PATH) return nullptr;
  path[length] = '\\';
  std::strcpy(path + length + 1, name);
  return LoadLibraryA(path);
}

template <typename Call>
Call procedure(HMODULE module, const char* name) {
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// path (MAX_PATH bytes): the user's Programs folder, made when create is
// set. False when it is unknown or too long to hold the group's item.
bool programsFolder(char* path, bool create) {
  HMODULE shell = loadSystemDll("shell32.dll");
  if (shell == nullptr) return false;
  const auto getFolderPath = procedure<GetFolderPathCall>(shell, "SHGetFolderPathA");
  const int folder = CSIDL_PROGRAMS | (create ? CSIDL_FLAG_CREATE : 0);
  bool known = getFolderPath != nullptr && getFolderPath(nullptr, folder, nullptr, 0, path) == S_OK;
  FreeLibrary(shell);
  // Folder, backslash, group name, backslash, item name and ".lnk" must fit.
  return known && std::strlen(path) + 2 * sizeof GroupName + 4 < MAX_PATH;
}

// Appends a backslash and the group's name to path.
void appendGroupName(char* path) {
  std::strcat(path, "\\");
  std::strcat(path, GroupName);
}

// linkPath: the user's Programs folder, the group's folder made in it, and the
// item's file name. False when the folder is unknown or cannot be made.
bool makeGroupFolder(char* linkPath) {
  if (!programsFolder(linkPath, true)) return false;
  appendGroupName(linkPath);
  if (!CreateDirectoryA(linkPath, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  appendGroupName(linkPath);
  std::strcat(linkPath, ".lnk");
  return true;
}

// Sets the link's program (targetDir and the program's file name) and working
// directory and saves it at linkPath.
GroupOutcome saveLink(IShellLinkA* link, const char* targetDir, const char* linkPath) {
  char program[TargetBufferSize + sizeof ProgramFileName];
  std::strcpy(program, targetDir);
  std::strcat(program, ProgramFileName);
  // Success may come as S_FALSE: Wine's SetPath says so for a program it
  // cannot find, which is no reason to leave the item out.
  if (FAILED(link->SetPath(program)) || FAILED(link->SetWorkingDirectory(targetDir))) {
    return GroupNotWritten;
  }
  WCHAR widePath[MAX_PATH];
  if (MultiByteToWideChar(CP_ACP, 0, linkPath, -1, widePath, MAX_PATH) == 0) return GroupNotWritten;
  IPersistFile* file = nullptr;
  if (FAILED(link->QueryInterface(PersistFileInterface, reinterpret_cast<void**>(&file)))) {
    return GroupNoShell;
  }
  const HRESULT saved = file->Save(widePath, TRUE);
  file->Release();
  return SUCCEEDED(saved) ? GroupMade : GroupNotWritten;
}

}  // namespace

GroupOutcome createGroupLink(const char* targetDir, char* linkPath) {
  if (!makeGroupFolder(linkPath)) return GroupNoFolder;
  HMODULE ole = loadSystemDll("ole32.dll");
  if (ole == nullptr) return GroupNoShell;
  GroupOutcome outcome = GroupNoShell;
  const auto initialize = procedure<CoInitializeCall>(ole, "CoInitialize");
  const auto uninitialize = procedure<CoUninitializeCall>(ole, "CoUninitialize");
  const auto createInstance = procedure<CoCreateInstanceCall>(ole, "CoCreateInstance");
  if (initialize != nullptr && uninitialize != nullptr && createInstance != nullptr &&
      SUCCEEDED(initialize(nullptr))) {
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(createInstance(ShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, ShellLinkInterface,
                                 reinterpret_cast<void**>(&link)))) {
      outcome = saveLink(link, targetDir, linkPath);
      link->Release();
    }
    uninitialize();
  }
  FreeLibrary(ole);
  return outcome;
}

bool removeGroupLink() {
  char path[MAX_PATH + 1];
  if (!programsFolder(path, false)) return false;
  const size_t below = std::strlen(path) + 1;
  appendGroupName(path);
  const size_t folderEnd = std::strlen(path);
  appendGroupName(path);
  std::strcat(path, ".lnk");
  const bool removed = platformRemoveBelow(path, below);
  path[folderEnd] = 0;
  platformRemoveEmptyDirectoryBelow(path, below);
  return removed;
}
