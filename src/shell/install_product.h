// One installation of the product, the same with the dialog and without it
// (/S): create the target directory when missing and record it, unpack this
// program's archive into it, record the installation for its removal (the
// uninstaller and its list in the target, the uninstall entry), and make the
// program group.
#pragma once

#include "install/extraction_result.h"
#include "install/install_report.h"
#include "shell/program_group.h"

// What the caller hears of an installation besides the files.
struct ProductReport {
  InstallReport files;  // each file's outcome and what ended the run
  // The target directory cannot be created; nothing was recorded.
  void (*targetNotCreated)(void* state, const char* target);
  // Every file is installed; the record for the removal comes next.
  void (*filesInstalled)(void* state);
  // How making the program group ended.
  void (*groupDone)(void* state, GroupOutcome outcome);
  // Optional: whether the uninstaller, its list and the uninstall entry were
  // written (told before the group is made).
  void (*removalRecorded)(void* state, bool recorded) = nullptr;
};

// How the program group is made: by the Program Manager conversation, as the
// dialog always has, or as a shell link, which opens no folder window (/S).
enum GroupMaker { GroupThroughProgramManager, GroupAsShellLink };

// Installs into target (at most 259 characters). Returns the result code:
// ExtractTargetNotCreated when the directory cannot be made, else that of
// the extraction. No system box is shown for a drive without a medium.
ExtractResult installProduct(const char* target, GroupMaker groupMaker,
                             const ProductReport& report);
