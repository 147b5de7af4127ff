// unattended_watch: starts SETUP.EXE with the given switches and watches the
// whole run for visible top-level windows of its process, which an unattended
// installation must never show. It prints one line for each window it sees,
// and at the end the exit code, so a script can compare the transcript with
// the one expected.
//
//   unattended_watch.exe SETUP.EXE [SWITCH...]
//
//   window [CLASS] [CAPTION]   a window of the process became visible
//   exit code N                SETUP.EXE ended with N
//
// The switches are joined with blanks after the quoted program name, as an
// administrator types them (so /D=C:\Silent Target may be one argument). A
// dialog it sees is closed the way its close box would, so that a run that
// shows one still ends. Windows are looked for every few milliseconds: Wine
// sends no window events across processes, so polling is the way to see them.
// A path starting with "/" is taken as a host path on Wine's drive Z:.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "host_path.h"
#include "window_watch.h"

namespace {

// A whole installation under Wine takes seconds; the limit only keeps a
// broken run from hanging the test stage.
constexpr DWORD RunTimeoutMs = 120000;
constexpr DWORD PollMs = 5;

void report(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string classOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Reports each window the first time it is seen visible; closes dialogs.
void lookForWindows(DWORD processId, std::set<HWND>& seen) {
  for (HWND window : e2e::visibleWindows(processId)) {
    if (!seen.insert(window).second) continue;
    const std::string className = classOf(window);
    report("window [" + className + "] [" + e2e::windowText(window) + "]");
    if (className == "#32770") PostMessageA(window, WM_CLOSE, 0, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: unattended_watch SETUP.EXE [SWITCH...]\n");
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);  // plain "\n" line ends
  const std::string setup = e2e::windowsPath(argv[1]);
  std::string commandLine = "\"" + setup + "\"";
  for (int i = 2; i < argc; ++i) commandLine += std::string(" ") + argv[i];

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(setup.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    report("error cannot start " + setup);
    return 1;
  }
  std::set<HWND> seen;
  bool ended = false;
  for (DWORD waited = 0; !ended && waited < RunTimeoutMs; waited += PollMs) {
    ended = WaitForSingleObject(process.hProcess, PollMs) == WAIT_OBJECT_0;
    lookForWindows(process.dwProcessId, seen);
  }
  int status = 0;
  if (!ended) {
    report("setup still running: ended by the watcher");
    TerminateProcess(process.hProcess, 1);
    status = 1;
  } else {
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    report("exit code " + std::to_string(exitCode));
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}
