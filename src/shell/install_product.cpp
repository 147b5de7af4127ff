// The installation's steps in their order; see install_product.h.
#include "shell/install_product.h"

#include <cstring>

#include "install/install_location.h"
#include "install/install_policy.h"
#include "install/install_record.h"
#include "install/path_ops.h"
#include "platform/platform.h"
#include "shell/group_link.h"
#include "shell/program_group.h"
#include "shell/setup_shell.h"
#include "shell/uninstall.h"

namespace {

GroupOutcome makeGroup(const char* targetDir, GroupMaker groupMaker) {
  if (groupMaker == GroupThroughProgramManager) return registerProgramGroup(targetDir);
  char linkPath[MAX_PATH];
  return createGroupLink(targetDir, linkPath);
}

// The uninstaller (this program without its archive), its list and the
// uninstall entry; the list is freed either way.
bool recordForRemoval(InstallRecord* record, const char* target) {
  const int32_t uninstallerSize = archiveStartIn(platformOpenOwnImage());
  const uint32_t kilobytes = installedKilobytes(*record, uninstallerSize);
  if (uninstallerSize <= 0 ||
      !writeInstallRecord(record, platformOpenOwnImage(), uninstallerSize)) {
    dropInstallRecord(record);
    return false;
  }
  recordUninstallEntry(target, kilobytes);
  return true;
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
  // The group's item and the removal list name files in the target, joined
  // after a backslash.
  char targetDir[TargetBufferSize];
  std::strcpy(targetDir, target);
  addTrailingSlash(targetDir);
  InstallRecord record;
  const InstallReport recorded = startInstallRecord(&record, targetDir, report.files);
  // The payload is read through the file held since start-up, never by name
  // again: another setup put at this program's name meanwhile is not read.
  const ExtractResult result = installArchiveStream(platformOpenOwnImage(), target, recorded);
  if (result != ExtractDone) {
    dropInstallRecord(&record);
    return result;
  }
  report.filesInstalled(report.files.state);
  const bool written = recordForRemoval(&record, target);
  if (report.removalRecorded != nullptr) report.removalRecorded(report.files.state, written);
  report.groupDone(report.files.state, makeGroup(targetDir, groupMaker));
  return ExtractDone;
}
