// The setup program is often started from a Downloads folder, where anybody
// may have left DLLs under names that Windows and its helpers load on demand
// (shcore.dll, uxtheme.dll ...); it often runs elevated. Windows looks for a
// DLL in the program's own folder first, so the search is restricted to the
// system directory before anything else can load a DLL. The program imports
// only DLLs that Windows loads from the system directory anyway (KnownDLLs);
// shell32 is loaded on first use, after this restriction.
#include "shell/setup_shell.h"

void restrictDllSearch() {
  // Present from Windows 8 and in Windows 7 and Vista with update KB2533623;
  // older systems start without it.
  using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
  const auto setDefaultDllDirectories =
      reinterpret_cast<SetDefaultDllDirectoriesCall>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
  if (setDefaultDllDirectories != nullptr) {
    setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
}
