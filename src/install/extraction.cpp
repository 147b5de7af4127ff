// The extraction loop. The carried archive is solid, so every entry that
// carries data is decoded in archive order, also when its bytes are not
// written; the window and the unpacker's tables run on from entry to entry.
// The loop owns the context, the window and the archive stream and releases
// them on every way out; the policy owns the output streams it opens.
#include "install/extraction.h"

#include "archive/archive_search.h"
#include "archive/entry_walk.h"
#include "archive/stream_ops.h"
#include "install/install_policy.h"
#include "install/path_ops.h"
#include "unpack/entry_setup.h"
#include "unpack/lz_decoder.h"

namespace {

// The first failure decides the run's result.
int firstFailure(int result, int failure) {
  return result != ExtractDone ? result : failure;
}

// Tells the policy why the run ends and passes the result code on.
int failRun(const EntryPolicy& policy, RunFailure failure, int result) {
  if (policy.runFailed != nullptr) policy.runFailed(policy.state, failure);
  return result;
}

bool isVolumeOrDirectory(const EntryHeader& entry) {
  return (entry.attributes & (AttributeDirectory | AttributeVolumeLabel)) != 0;
}

// ---- one entry ----

// Decodes the entry at which the walk stopped into the policy's output and
// hands over its outcome; returns the entry's failure code, or 0.
int extractEntry(ArchiveContext* context, const EntryPolicy& policy) {
  const EntryHeader& entry = context->entryHeader;
  // The packed bytes end where the next block starts. Positions wrap like
  // 32-bit values (computed unsigned to stay defined): a packed size of 2^31
  // or more, which the walk does not add for an entry without the added-size
  // flag, leads before the file's start or far beyond its end, where nothing
  // is read.
  const uint32_t packedStart =
      static_cast<uint32_t>(context->nextBlockPosition) - entry.compressedSize;
  seekStream(context->archiveStream, static_cast<int32_t>(packedStart), SeekFromStart);

  int failure = ExtractDone;
  bool write = policy.wantsOutput(policy.state, context);
  EntryOutcome outcome = write ? EntryGood : EntryKept;
  if (!unpackVersionSupported(entry.versionNeeded)) {
    write = false;
    outcome = EntryRefused;
    failure = ExtractRefused;
  }
  if (isVolumeOrDirectory(entry)) {
    // Such an entry carries no data; any bytes it claims are not blocks.
    seekStream(context->archiveStream, context->nextBlockPosition, SeekFromStart);
    policy.endEntry(policy.state, context, nullptr, EntrySkipped);
    return failure;
  }

  FILE* output = nullptr;
  if (write) {
    output = policy.openOutput(policy.state, context);
    if (output == nullptr) {
      write = false;
      outcome = EntryNotCreated;
      failure = ExtractRefused;
    }
  }

  beginEntry(context, output, !write);
  if (policy.entryDecoding != nullptr) policy.entryDecoding(policy.state, context);
  unpackEntry(context, context->windowBuffer, entry.blockFlags & EntrySolidFlag);
  seekStream(context->archiveStream, context->nextBlockPosition, SeekFromStart);
  context->outputStream = nullptr;

  if (write && !entryChecksumMatches(context)) {
    outcome = EntryDamaged;
    failure = ExtractBadChecksum;
  }
  policy.endEntry(policy.state, context, output, outcome);
  return failure;
}

// Releases what the loop holds and passes its result on.
int endRun(ArchiveContext* context, int result) {
  freeAndClear(context->windowBuffer);
  closeStream(context->archiveStream);
  context->archiveStream = nullptr;
  return result;
}

}  // namespace

int extractArchive(WindowHandle owner, ProgressLine progressLine, const char* archivePath,
                   char* targetDir) {
  InstallRun run = {};
  run.owner = owner;
  run.progressLine = progressLine;
  return runExtraction(archivePath, targetDir, installPolicy(&run));
}

int extractArchiveLogged(const InstallLog& log, const char* archivePath, char* targetDir) {
  InstallRun run = {};
  run.log = &log;
  return runExtraction(archivePath, targetDir, installPolicy(&run));
}

int runExtraction(const char* archivePath, char* targetDir, const EntryPolicy& policy) {
  ArchiveContext* context = allocArchiveContext();
  if (context == nullptr) return failRun(policy, RunNoMemory, ExtractRefused);
  context->archivePath = archivePath;
  context->targetDir = targetDir;
  if (targetDir != nullptr) addTrailingSlash(targetDir);
  const int result = extractEntries(context, policy);
  freeAndClear(context);
  return result;
}

int extractEntries(ArchiveContext* context, const EntryPolicy& policy) {
  context->archiveStream = openShared(context->archivePath, "rb", ShareDenyWrite);
  if (context->archiveStream == nullptr) return failRun(policy, RunNotOpened, ExtractNoArchive);
  if (openArchive(context) == KindNotFound) {
    return endRun(context, failRun(policy, RunNoArchive, ExtractNoArchive));
  }
  if (policy.archiveFound != nullptr) policy.archiveFound(policy.state, context);
  context->windowBuffer = static_cast<uint8_t*>(allocZeroed(WindowSize));
  if (context->windowBuffer == nullptr) {
    return endRun(context, failRun(policy, RunNoWindow, ExtractNoWindow));
  }
  skipArchiveHeaderRest(context);

  const PassedBlockHook passedBlocks = {policy.state, policy.blockPassed};
  const PassedBlockHook* passed = policy.blockPassed != nullptr ? &passedBlocks : nullptr;
  context->continuesInNextVolume = 0;
  bool firstEntry = true;
  int result = ExtractDone;
  while (result == ExtractDone || policy.goesOnAfterFailure) {
    if (walkToNextEntry(context, passed) == 0) {
      // After an entry that goes on in a next volume the archive simply ends
      // here; no next volume is ever opened, so that entry was not installed.
      if (context->continuesInNextVolume != 0) {
        result = firstFailure(result, failRun(policy, RunContinuesInNextVolume, ExtractNoArchive));
      }
      break;
    }
    if ((context->entryHeader.blockFlags & EntryContinuedFromPrevious) != 0 && firstEntry) {
      return endRun(context, failRun(policy, RunContinuedFromPrevious, ExtractNoArchive));
    }
    context->continuesInNextVolume = context->entryHeader.blockFlags & EntryContinuesInNext;
    firstEntry = false;
    result = firstFailure(result, extractEntry(context, policy));
  }
  return endRun(context, result);
}
