// The installation's steps in their order; see install_product.h.
#include "shell/install_product.h"

#include <cstring>

#include "install/install_location.h"
#include "install/install_policy.h"
#include "install/path_ops.h"
#include "platform/platform.h"
#include "shell/group_link.h"
#include "shell/program_group.h"
#include "shell/setup_shell.h"

namespace {

GroupOutcome makeGroup(const char* targetDir, GroupMaker groupMaker) {
  if (groupMaker == GroupThroughProgramManager) return registerProgramGroup(targetDir);
  char linkPath[MAX_PATH];
  return createGroupLink(targetDir, linkPath);
}

}  // namespace

ExtractResult installProduct(const char* target, GroupMaker groupMaker,
                             const ProductReport& report) {
  // A drive without a medium just fails to exist, for the target and the log alike.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  // The files go where the record says: into the settled directory.
  char settled[TargetBufferSize + 1];
  std::strcpy(settled, target);
  if (!createAndRecordInstallDir(settled)) {
    report.targetNotCreated(report.files.state, target);
    return ExtractTargetNotCreated;
  }
  target = settled;
  // The payload is read through the file held since start-up, never by name
  // again: another setup put at this program's name meanwhile is not read.
  const ExtractResult result = installArchiveStream(platformOpenOwnImage(), target, report.files);
  if (result != ExtractDone) return result;
  report.filesInstalled(report.files.state);
  // The group's item names the program in the target, joined after a backslash.
  char targetDir[TargetBufferSize];
  std::strcpy(targetDir, target);
  addTrailingSlash(targetDir);
  report.groupDone(report.files.state, makeGroup(targetDir, groupMaker));
  return ExtractDone;
}
