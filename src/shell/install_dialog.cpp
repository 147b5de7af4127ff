// The install dialog: proposes the target directory and, on OK, runs the whole
// installation synchronously inside the command handler: create and record the
// directory, unpack the archive appended to this program, register the Program
// Manager group, announce success and close. Exit closes it at once.
#include <cstring>

#include "install/install_location.h"
#include "product/product_data.h"
#include "shell/install_product.h"
#include "shell/resource_ids.h"
#include "shell/setup_shell.h"

namespace {

constexpr const char CannotCreatePath[] = "Cannot create path.";
constexpr const char CannotInstallFile[] = "Cannot install file.";

// One installation as the dialog shows it: the name of each entry in the
// progress line, a box owned by the dialog for each file that cannot be
// installed (captioned with the path concerned), the wait cursor until the
// files are in.
struct DialogRun {
  HWND dialog;
  HCURSOR keptCursor;
};

DialogRun& runOf(void* state) {
  return *static_cast<DialogRun*>(state);
}

void showError(HWND dialog, const char* text, const char* caption) {
  MessageBoxA(dialog, text, caption, MB_OK | MB_ICONERROR);
}

void showEntry(void* state, const char* storedName) {
  SetDlgItemTextA(runOf(state).dialog, ControlProgress, storedName);
}

// A file that cannot be created is captioned with its path in the target, a
// damaged one (or one whose data lie outside its entry) with its stored name.
void showFailedFile(void* state, const EntryNews& news) {
  if (news.outcome == EntryNotCreated)
    showError(runOf(state).dialog, CannotInstallFile, news.outputName);
  if (news.outcome == EntryDamaged || news.outcome == EntryDataOutside)
    showError(runOf(state).dialog, CannotInstallFile, news.storedName);
}

void showTargetNotCreated(void* state, const char* target) {
  DialogRun& run = runOf(state);
  SetCursor(run.keptCursor);
  showError(run.dialog, CannotCreatePath, target);
}

void showFilesInstalled(void* state) {
  DialogRun& run = runOf(state);
  SetDlgItemTextA(run.dialog, ControlProgress, "");
  SetCursor(run.keptCursor);
}

// The dialog says nothing of the group, as it always has: a missing Program
// Manager is no failure of the installation.
void ignoreGroupOutcome(void* /*state*/, GroupOutcome /*outcome*/) {}

void centreOnDesktop(HWND dialog) {
  RECT desktop;
  RECT own;
  GetWindowRect(GetDesktopWindow(), &desktop);
  GetWindowRect(dialog, &own);
  int x = ((desktop.right - desktop.left) - (own.right - own.left)) >> 1;
  int y = ((desktop.bottom - desktop.top) - (own.bottom - own.top)) >> 1;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void onInitDialog(HWND dialog) {
  centreOnDesktop(dialog);
  char proposed[MAX_PATH];
  defaultInstallDir(proposed);
  SetDlgItemTextA(dialog, ControlTargetDir, proposed);
  ShowWindow(dialog, SW_SHOW);
  SetFocus(GetDlgItem(dialog, ControlTargetDir));
}

void showSuccess(HWND dialog) {
  char caption[ProductNameLength + 1];
  std::memcpy(caption, SuccessMessage, ProductNameLength);
  caption[ProductNameLength] = 0;
  MessageBoxA(dialog, SuccessMessage, caption, MB_OK | MB_ICONINFORMATION);
}

void onConfirm(HWND dialog) {
  char target[MAX_PATH] = "";
  GetDlgItemTextA(dialog, ControlTargetDir, target, MAX_PATH);
  if (target[0] == 0) return;

  DialogRun run = {dialog, SetCursor(LoadCursorA(nullptr, IDC_WAIT))};
  const ProductReport report = {
      {.state = &run, .entryStarting = showEntry, .entryDone = showFailedFile},
      showTargetNotCreated,
      showFilesInstalled,
      ignoreGroupOutcome};
  const ExtractResult result = installProduct(target, GroupThroughProgramManager, report);
  if (result == ExtractTargetNotCreated) return;
  if (result != ExtractDone) {
    // Single files have been reported; the dialog stays for another try.
    SetCursor(run.keptCursor);
    return;
  }
  showSuccess(dialog);
  EndDialog(dialog, 0);
}

}  // namespace

INT_PTR CALLBACK installDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      onInitDialog(dialog);
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) onConfirm(dialog);
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      break;
  }
  // FALSE from WM_INITDIALOG keeps the focus on the edit control set above.
  return FALSE;
}
