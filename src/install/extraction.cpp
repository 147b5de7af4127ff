// The extraction loop. The carried archive is solid, so every entry that
// carries data is decoded in archive order, also when its bytes are not
// written; the unpacker's window and tables run on from entry to entry. The
// loop owns the unpacker; the policy owns the output streams it opens.
#include "install/extraction.h"

#include "archive/entry_cursor.h"
#include "install/entry_output.h"
#include "platform/stream_ops.h"
#include "unpack/lz_decoder.h"

namespace {

// The first failure decides the run's result.
ExtractResult firstFailure(ExtractResult result, ExtractResult failure) {
  return result != ExtractDone ? result : failure;
}

// Tells the policy why the run ends and passes the result code on.
ExtractResult failRun(const EntryPolicy& policy, RunFailure failure, ExtractResult result) {
  if (policy.runFailed != nullptr) policy.runFailed(policy.state, failure);
  return result;
}

bool isVolumeOrDirectory(const EntryHeader& entry) {
  return (entry.attributes & (AttributeDirectory | AttributeVolumeLabel)) != 0;
}

// A directory entry that names a directory to make. A volume label (also
// with the directory bit) names none.
bool namesDirectory(const EntryHeader& entry) {
  return (entry.attributes & AttributeDirectory) != 0 &&
         (entry.attributes & AttributeVolumeLabel) == 0;
}

// The outcome of a directory or volume label entry: made when the policy
// wants the directory and makes it.
EntryOutcome directoryOutcome(const ArchiveReader& reader, const EntryPolicy& policy, bool wanted,
                              ExtractResult* failure) {
  if (!wanted || policy.makeDirectory == nullptr || !namesDirectory(reader.entryHeader)) {
    return EntrySkipped;
  }
  if (policy.makeDirectory(policy.state, reader)) return EntryMadeDirectory;
  *failure = ExtractRefused;
  return EntryNotCreated;
}

// ---- the entry's bytes ----

int32_t readArchive(void* state, uint8_t* destination, int32_t count) {
  return readBytes(static_cast<FILE*>(state), destination, count);
}

// ---- one entry ----

// Decodes the entry the reader stands at into the policy's output and hands
// over its outcome; returns the entry's failure code, or ExtractDone.
ExtractResult extractEntry(ArchiveReader* reader, Unpacker* unpacker, const EntryPolicy& policy) {
  const EntryHeader& entry = reader->entryHeader;
  ExtractResult failure = ExtractDone;
  bool write = policy.wantsOutput(policy.state, *reader);
  EntryOutcome outcome = write ? EntryGood : EntryKept;
  if (!unpackVersionSupported(entry.versionNeeded)) {
    write = false;
    outcome = EntryRefused;
    failure = ExtractRefused;
  }
  if (isVolumeOrDirectory(entry)) {
    // Such an entry carries no data; any bytes it claims are not blocks.
    outcome = directoryOutcome(*reader, policy, write, &failure);
    policy.endEntry(policy.state, *reader, nullptr, outcome);
    return failure;
  }

  if (!reader->packedInPlace) {
    // Decoding it would read bytes that belong to other blocks.
    policy.endEntry(policy.state, *reader, nullptr, EntryDataOutside);
    return ExtractBadChecksum;
  }

  EntryOutput output = startEntryOutput(nullptr, reader->archiveVariant);
  if (write) {
    output.stream = policy.openOutput(policy.state, *reader);
    if (output.stream == nullptr) {
      write = false;
      outcome = EntryNotCreated;
      failure = ExtractRefused;
    }
  }

  if (policy.entryDecoding != nullptr) policy.entryDecoding(policy.state, *reader);
  const PackedEntry packed = {reader->packedSize,
                              entry.uncompressedSize,
                              (entry.blockFlags & EntrySolidFlag) != 0,
                              {reader->archiveStream, readArchive},
                              entrySink(&output)};
  const UnpackResult unpacked = unpackEntry(unpacker, packed);
  if (write && !entryChecksumMatches(unpacked, output, entry.dataChecksum)) {
    outcome = EntryDamaged;
    failure = ExtractBadChecksum;
  }
  policy.endEntry(policy.state, *reader, output.stream, outcome);
  return failure;
}

}  // namespace

ExtractResult extractEntries(ArchiveReader* reader, const EntryPolicy& policy) {
  if (policy.archiveFound != nullptr) policy.archiveFound(policy.state, *reader);
  Unpacker* unpacker = allocUnpacker();
  if (unpacker == nullptr) return failRun(policy, RunNoMemory, ExtractNoMemory);

  const BlockVisitor visitor = {policy.state, policy.blockPassed};
  const BlockVisitor* passed = policy.blockPassed != nullptr ? &visitor : nullptr;
  bool continuesInNextVolume = false;
  bool firstEntry = true;
  ExtractResult result = ExtractDone;
  while (result == ExtractDone || policy.goesOnAfterFailure) {
    if (!nextEntry(reader, passed)) {
      // After an entry that goes on in a next volume the archive simply ends
      // here; no next volume is ever opened, so that entry was not installed.
      if (continuesInNextVolume) {
        result = firstFailure(result, failRun(policy, RunContinuesInNextVolume, ExtractNoArchive));
      }
      break;
    }
    const uint16_t flags = reader->entryHeader.blockFlags;
    if ((flags & EntryContinuedFromPrevious) != 0 && firstEntry) {
      result = failRun(policy, RunContinuedFromPrevious, ExtractNoArchive);
      break;
    }
    continuesInNextVolume = (flags & EntryContinuesInNext) != 0;
    firstEntry = false;
    result = firstFailure(result, extractEntry(reader, unpacker, policy));
  }
  freeUnpacker(unpacker);
  return result;
}

ExtractResult runExtraction(const char* archivePath, const EntryPolicy& policy) {
  return runExtractionOnStream(openShared(archivePath, "rb", ShareDenyWrite), policy);
}

ExtractResult runExtractionOnStream(FILE* stream, const EntryPolicy& policy) {
  ArchiveReader reader;
  switch (openArchiveStream(&reader, stream)) {
    case ArchiveNotOpened:
      return failRun(policy, RunNotOpened, ExtractNoArchive);
    case ArchiveNotFound:
      return failRun(policy, RunNoArchive, ExtractNoArchive);
    case ArchiveOpened:
      break;
  }
  const ExtractResult result = extractEntries(&reader, policy);
  closeArchiveFile(&reader);
  return result;
}
