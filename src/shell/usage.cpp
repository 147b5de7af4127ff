// The usage, told two ways: in a box for /? and /HELP, and on the parent's
// console for an unknown switch, where a script that started the program
// waits for an exit code and no window may stop it. A GUI program has no
// console of its own; AttachConsole (Windows XP and later) is looked up at
// run time so the program still starts on systems without it.
#include "product/product_data.h"
#include "shell/setup_shell.h"
#include "shell/setup_switches.h"

namespace {

void writeText(HANDLE console, const char* text) {
  DWORD written = 0;
  WriteFile(console, text, lstrlenA(text), &written, nullptr);
}

}  // namespace

void showUsageBox() {
  char caption[ProductNameLength + 1];
  lstrcpynA(caption, SuccessMessage, ProductNameLength + 1);
  MessageBoxA(nullptr, SetupUsage, caption, MB_OK | MB_ICONINFORMATION);
}

void tellUnknownSwitch(const char* unknownSwitch) {
  using AttachConsoleCall = BOOL(WINAPI*)(DWORD);
  const auto attachConsole = reinterpret_cast<AttachConsoleCall>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "AttachConsole")));
  if (attachConsole == nullptr || !attachConsole(ATTACH_PARENT_PROCESS)) return;
  HANDLE console = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) {
    writeText(console, "\r\nUnknown switch: ");
    writeText(console, unknownSwitch);
    writeText(console, "\r\n");
    writeText(console, SetupUsage);
    CloseHandle(console);
  }
  FreeConsole();
}
