// Packing a directory tree into an archive file; see tree_packer.h.
#include "pack/tree_packer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "archive/archive_format.h"
#include "archive/checksum.h"
#include "archive/entry_cursor.h"
#include "pack/archive_builder.h"
#include "pack/block_writer.h"
#include "pack/chain_encoder.h"
#include "pack/pack_failure.h"
#include "pack/pack_sources.h"
#include "pack/stored_name.h"
#include "pack/stored_time.h"
#include "pack/stub_machine.h"
#include "pack/temporary_file.h"
#include "product/product_data.h"

namespace fs = std::filesystem;

namespace tvpack {
namespace {

// Positions in an archive file are signed 32-bit values, and so is the
// decoder's count of bytes still to produce.
constexpr uint64_t MaxFileBytes = 0x7FFFFFFF;
// Files are read into one reused buffer, 1 MiB at a time. Each piece updates the checksum, feeds
// the encoder and reports progress.
constexpr size_t ReadPiece = 1u << 20;
// A marker at offsets 1..6 is never found: the search starts at offset 7.
constexpr uint64_t FirstSearchedOffset = MarkerSize;

// One entry in packing order: what the source list gave, plus the size, time and attributes that
// readFileFacts fills in. Directories keep size 0.
struct Source {
  std::string relative;  // as read (UTF-8), for messages
  std::string name;      // stored name
  fs::path path;
  bool directory = false;
  size_t group = 0;  // see SourcePath
  uint64_t size = 0;
  uint32_t dosDateTime = 0;
  uint32_t attributes = 0;
};

// The target the setup program proposes on an English Windows, C:\Program
// Files\Tarnivole\. A whole installed path, target and stored name, has at
// most MaxNameLength characters, as every path the installation makes lives
// in a 260-byte buffer.
const std::string ProposedTarget =
    std::string("C:\\") + ProgramsFolder + "\\" + ProductFolder + "\\";

// Directories get the directory attribute and files the archive attribute. Read-only is added when
// the owner lacks write permission. fs::status follows a symbolic link to its target.
uint32_t attributesOf(const fs::path& path, bool directory) {
  fs::perms perms = fs::status(path).permissions();
  uint32_t attributes = directory ? AttributeDirectory : AttributeArchive;
  if ((perms & fs::perms::owner_write) == fs::perms::none) attributes |= AttributeReadOnly;
  return attributes;
}

int64_t modificationTimeOf(const fs::path& path) {
  auto written = fs::last_write_time(path);
  auto system = std::chrono::file_clock::to_sys(written);
  return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

// The first code page, in the order tvsfx lists them, that holds every name.
const tvcodepage::CodePage* pageHoldingAll(const std::vector<SourcePath>& paths) {
  // Used only to suggest a page in the refusal message. The first page in codePages() order that
  // encodes every name wins.
  for (const tvcodepage::CodePage& page : tvcodepage::codePages()) {
    if (std::all_of(paths.begin(), paths.end(), [&](const SourcePath& path) {
          return tvcodepage::encodeFromUtf8(page, path.relative).ok;
        })) {
      return &page;
    }
  }
  return nullptr;
}

// The entries with their stored names, checked, in packing order. Refuses
// the pack naming every name the code page cannot hold, with a code page that
// holds them all when there is one.
std::vector<Source> storedSources(const std::vector<SourcePath>& paths,
                                  const tvcodepage::CodePage& page, bool listed) {
  // Converts every name before refusing, so one message lists all the names the page cannot hold.
  // The map keeps each name once, sorted by its UTF-8 bytes. Any other name fault throws on the
  // first name that has it.
  std::vector<Source> sources;
  std::map<std::string, std::string> unheld;  // by the name as read: the first character not held
  for (const SourcePath& path : paths) {
    std::string character;
    Source source;
    source.name = checkedStoredName(path.relative, page, &character);
    // checkedStoredName throws for every other fault, so an empty name here means only that the
    // page cannot hold it.
    if (source.name.empty()) unheld.emplace(path.relative, character);
    source.relative = path.relative;
    source.path = path.path;
    source.directory = path.directory;
    source.group = path.group;
    sources.push_back(std::move(source));
  }
  if (!unheld.empty()) {
    std::string list;
    for (const auto& [name, character] : unheld) {
      list +=
          (list.empty() ? "\"" : ", \"") + shownText(name) + "\" (" + shownText(character) + ")";
    }
    std::string message = "code page " + std::to_string(page.number) + " (" + page.description +
                          ") cannot hold " + std::to_string(unheld.size()) +
                          (unheld.size() == 1 ? " name: " : " names: ") + list;
    if (const tvcodepage::CodePage* other = pageHoldingAll(paths)) {
      message +=
          "; try --codepage " + std::to_string(other->number) + " (" + other->description + ")";
    } else {
      message += "; no code page tvsfx knows (" + tvcodepage::codePageNumbers() +
                 ") holds every name: rename them (names are read as UTF-8)";
    }
    throw PackFailure{message};
  }
  // Groups keep their order: a walk puts every entry in group 0, and a list numbers its lines.
  // Inside a group, names go in byte order, since std::string compares chars as unsigned bytes.
  // The stable sort keeps equal names in their earlier order.
  std::stable_sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) {
    return a.group != b.group ? a.group < b.group : a.name < b.name;
  });
  std::set<std::string> seen;
  for (const Source& source : sources) {
    // Only a list is checked here. The same stored name twice is refused and reported by the name,
    // as read, of the copy that sorts second.
    if (listed && !seen.insert(source.name).second) {
      throw PackFailure{"listed twice: " + shownText(source.relative)};
    }
  }
  std::vector<StoredEntry> stored;
  for (const Source& source : sources) stored.push_back({source.name, source.directory});
  // Checked in packing order, so the pair reported is the first one the sorted entries meet.
  const std::string collision = caseCollision(stored, page);
  if (!collision.empty()) {
    throw PackFailure{"names that differ only in case, which Windows cannot hold side by side: " +
                      shownText(collision)};
  }
  return sources;
}

// Sizes, times and attributes from the files; warnings for times clamped.
void readFileFacts(std::vector<Source>& sources, std::optional<int64_t> newestTime,
                   std::vector<std::string>& warnings) {
  // Directories keep size 0 but still get a time and attributes. A file's size is checked here and
  // again while it is read, since the file may grow in between.
  for (Source& source : sources) {
    std::error_code error;
    if (!source.directory) {
      source.size = fs::file_size(source.path, error);
      if (error) throw PackFailure{"cannot read " + source.path.string() + ": " + error.message()};
      if (source.size > MaxFileBytes) {
        throw PackFailure{"file of 2 GB or more, beyond the format: " + source.path.string()};
      }
    }
    const StoredTime time = storedTime(modificationTimeOf(source.path), newestTime);
    source.dosDateTime = time.dosDateTime;
    if (!time.clamped.empty()) {
      warnings.push_back(shownText(source.relative) + ": modified " + time.clamped);
    }
    source.attributes = attributesOf(source.path, source.directory);
  }
}

// What would install other than meant.
void addNameWarnings(const std::vector<Source>& sources, const tvcodepage::CodePage& page,
                     std::vector<std::string>& warnings) {
  // Compares whole stored names, so only a file at the top of the tree, with no backslash, can
  // match the program's name, with case differences allowed as the page's case key allows them.
  const std::u32string program = tvcodepage::caseKey(page, ProgramFileName);
  if (std::none_of(sources.begin(), sources.end(), [&](const Source& source) {
        return !source.directory && tvcodepage::caseKey(page, source.name) == program;
      })) {
    warnings.push_back(std::string("no ") + ProgramFileName +
                       " at the top of the folder: the program group's item would start nothing");
  }
  // The room left for a stored name after the proposed target. A longer name only warns; it
  // refuses the pack only under strict.
  const size_t room = MaxNameLength - ProposedTarget.size();
  for (const Source& source : sources) {
    if (source.name.size() > room) {
      warnings.push_back(shownText(source.relative) + ": " + std::to_string(source.name.size()) +
                         " characters, too long to install under " + ProposedTarget + " (" +
                         std::to_string(MaxNameLength) + " characters in all)");
    }
  }
}

// Checked writes to the temporary output, which owns the stream.
class Output {
 public:
  explicit Output(TemporaryFile& temporary) : temporary_(temporary), file_(temporary.stream()) {
    if (!file_) throw PackFailure{temporary.error()};
  }
  void write(const uint8_t* bytes, size_t count) {
    // The count grows before the write, so a write that would pass the limit is refused before any
    // of its bytes go out. Patches rewrite bytes already counted and do not add to the count.
    written_ += count;
    if (written_ > MaxFileBytes) throw PackFailure{"archive of 2 GB or more, beyond the format"};
    if (count != 0 && std::fwrite(bytes, 1, count, file_) != count) {
      throw PackFailure{"cannot write the output"};
    }
  }
  void write(const Bytes& bytes) { write(bytes.data(), bytes.size()); }
  // Rewrites bytes written earlier at offset (below 2^31), then goes on at the end.
  void patch(uint64_t offset, const Bytes& bytes) {
    // An offset below 2^31 fits in long even where long has 32 bits. Seeking back to the end
    // afterwards lets later writes append.
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
        std::fseek(file_, 0, SEEK_END) != 0) {
      throw PackFailure{"cannot write the output"};
    }
  }
  void close() {
    // Closes through TemporaryFile, which clears its stream, so its own later close does nothing.
    if (!temporary_.close()) throw PackFailure{"cannot write the output"};
  }
  uint64_t written() const { return written_; }

 private:
  TemporaryFile& temporary_;
  FILE* file_;
  uint64_t written_ = 0;
};

Bytes readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackFailure{"cannot read " + path};
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw PackFailure{"cannot read " + path};
  return bytes;
}

// Where the setup program's search finds the archive in the written file.
int32_t foundMarkerOffset(const std::string& path) {
  // Returns -1 when the reader cannot open the written file. That never equals the stub size, so
  // the check in packTree fails too.
  ArchiveReader reader;
  if (openArchiveFile(&reader, path.c_str()) != ArchiveOpened) return -1;
  closeArchiveFile(&reader);
  return reader.markerPosition;
}

void packInto(const PackRequest& request, const std::vector<Source>& sources, const Bytes& stub,
              Output& out, PackResult& result) {
  // The layout is the stub, then the marker and archive header, then every entry in sorted order.
  out.write(stub);
  Bytes head;
  appendMarker(head);
  ArchiveHeaderFields archiveHeader;
  archiveHeader.blockFlags = request.solid ? ArchiveSolidFlag : 0;
  appendArchiveHeader(head, archiveHeader);
  out.write(head);

  PackProgress progress{0, sources.size(), 0, 0};
  for (const Source& source : sources) progress.bytesTotal += source.size;
  if (request.progress) request.progress(progress);

  // Entries are written in order; a file's header waits for its packed data.
  struct Done {
    uint32_t size, crc;
  };
  // The size and checksum of each file, filled in right after the file is read and before
  // endEntry, so the header patch after its last piece sees them. Until then they are 0.
  std::vector<Done> read(sources.size());
  size_t nextToWrite = 0;
  size_t filesWritten = 0;
  auto entryFields = [&](size_t i) {
    const Source& source = sources[i];
    EntryHeaderFields fields;
    fields.name = source.name;
    fields.dosDateTime = source.dosDateTime;
    fields.attributes = source.attributes;
    fields.hostSystem = HostWindows;
    fields.versionNeeded = 20;
    return fields;
  };
  // Writes consecutive directory entries starting at nextToWrite and stops at the first file or at
  // limit, so entries keep the sorted order around each file.
  auto writeDirectoriesBefore = [&](size_t limit) {
    for (; nextToWrite < limit && sources[nextToWrite].directory; ++nextToWrite) {
      EntryHeaderFields fields = entryFields(nextToWrite);
      // The second flag is passed as true only in a solid pack, and only once a file has been
      // written.
      fields.blockFlags = entryFlags(true, request.solid && filesWritten > 0);
      fields.packingMethod = 0x30;
      Bytes header;
      appendEntryHeader(header, fields);
      out.write(header);
    }
  };
  // A file's header goes out with its first packed bytes, sizes and checksum
  // still open, and is written again with them after its last bytes.
  uint64_t headerOffset = 0, packedBytes = 0;
  bool entryOpen = false;
  // Built twice for each file: first with packed size, size and checksum all 0, then with the real
  // values. The rewrite covers the same bytes only as long as the header's length depends on none
  // of these three values.
  auto fileHeader = [&](size_t i) {
    EntryHeaderFields fields = entryFields(i);
    fields.blockFlags = entryFlags(false, request.solid && filesWritten > 0);
    fields.packingMethod = packingMethodFor(request.level);
    // The cast keeps every bit: Output refuses an archive past MaxFileBytes before packedBytes
    // could exceed it.
    fields.compressedSize = static_cast<uint32_t>(packedBytes);
    fields.uncompressedSize = read[i].size;
    fields.dataChecksum = read[i].crc;
    Bytes header;
    appendEntryHeader(header, fields);
    return header;
  };
  // Receives the encoder's packed pieces; last marks the end of a file's data. Files are matched
  // to pieces through nextToWrite, so the encoder must deliver files in the order they were added.
  auto sink = [&](Bytes&& piece, bool last) {
    if (!entryOpen) {
      writeDirectoriesBefore(sources.size());
      headerOffset = out.written();
      packedBytes = 0;
      out.write(fileHeader(nextToWrite));
      entryOpen = true;
    }
    packedBytes += piece.size();
    out.write(piece);
    if (!last) return;
    out.patch(headerOffset, fileHeader(nextToWrite));
    entryOpen = false;
    ++nextToWrite;
    ++filesWritten;
  };

  std::vector<uint8_t> piece(ReadPiece);
  std::unique_ptr<ChainEncoder> chain;
  // In a solid pack one encoder runs over every file, with beginEntry between files. Otherwise
  // each file gets a fresh encoder, finished right after it. Directories are written by the sink
  // or after the loop.
  for (size_t i = 0; i < sources.size(); ++i) {
    const Source& source = sources[i];
    if (source.directory) continue;
    if (!chain) {
      chain = std::make_unique<ChainEncoder>(request.level, sink);
    } else {
      chain->beginEntry();
    }
    // Opened by its path object: on Windows that keeps the name in UTF-16,
    // where a narrow path would pass through the ANSI code page.
    std::ifstream file(source.path, std::ios::binary);
    if (!file) {
      throw PackFailure{"cannot read " + source.path.string() + ": " + std::strerror(errno)};
    }
    uint64_t size = 0;
    // CRC-32 runs from all ones, and its final value is stored inverted.
    uint32_t value = 0xFFFFFFFF;
    // The last read of a file stops short and returns false, but gcount still holds its bytes, so
    // they are processed. The loop ends on a read that gets nothing.
    while (file.read(reinterpret_cast<char*>(piece.data()), piece.size()) || file.gcount() > 0) {
      const size_t got = static_cast<size_t>(file.gcount());
      size += got;
      // Checked again while reading, because the file may have grown since its size was read.
      if (size > MaxFileBytes) {
        throw PackFailure{"file grew to 2 GB or more: " + source.path.string()};
      }
      value = crc32Update(value, piece.data(), static_cast<uint32_t>(got));
      chain->addData(piece.data(), got);
      progress.bytesDone += got;
      if (request.progress) request.progress(progress);
    }
    if (file.bad()) throw PackFailure{"cannot read " + source.path.string()};
    read[i] = {static_cast<uint32_t>(size), ~value};
    result.inputBytes += size;
    chain->endEntry();
    if (!request.solid) {
      chain->finish();
      chain.reset();
    }
    ++progress.filesDone;
    if (request.progress) request.progress(progress);
  }
  // A solid pack's single encoder is finished here, after the last file.
  if (chain) chain->finish();
  writeDirectoriesBefore(sources.size());
  progress.filesDone = sources.size();
  if (request.progress) request.progress(progress);
}

}  // namespace

// PackFailure and filesystem errors become result.error, and the temporary file, if one was made,
// is removed by its destructor because it was never moved. Any other exception propagates.
PackResult packTree(const PackRequest& request) {
  PackResult result;
  try {
    fs::path root(request.directory);
    if (!fs::is_directory(root)) throw PackFailure{"not a directory: " + request.directory};
    Bytes stub = request.stubBytes.value_or(Bytes{});
    if (request.stub) stub = readWhole(*request.stub);
    if (request.stub || request.stubBytes) {
      // The archive's marker starts right after the stub, so the stub may be at most
      // LastMarkerOffset bytes long.
      if (stub.size() > static_cast<size_t>(LastMarkerOffset)) {
        throw PackFailure{"stub of " + std::to_string(stub.size()) +
                          " bytes: the archive must start within the first 131,053 bytes"};
      }
      // An empty stub puts the archive at offset 0. A stub of 1 to 6 bytes is refused, because the
      // search starts at offset 7.
      if (!stub.empty() && stub.size() < FirstSearchedOffset) {
        throw PackFailure{"stub of fewer than 7 bytes: an archive there is never found"};
      }
    }
    const tvcodepage::CodePage* page = tvcodepage::findCodePage(request.codePage);
    if (page == nullptr) {
      throw PackFailure{"no table for code page " + std::to_string(request.codePage) +
                        " (there are " + tvcodepage::codePageNumbers() + ")"};
    }
    TemporaryFile temporary(request.output);
    // The output and the temporary file are skipped, canonical even before they exist, so a tree
    // that holds the output does not pack it.
    const SourceSelection selection{
        request.excludes,
        {fs::weakly_canonical(request.output), fs::weakly_canonical(temporary.path())},
        *page};
    // Made before the tree is read, so a temporary file that could not be created fails the pack
    // before any scan.
    Output out(temporary);
    std::vector<Source> sources =
        storedSources(request.fileList ? readFileList(root, *request.fileList, selection)
                                       : walkFolder(root, selection),
                      *page, request.fileList.has_value());
    std::vector<std::string> warnings;
    readFileFacts(sources, request.newestTime, warnings);
    addNameWarnings(sources, *page, warnings);
    for (const std::string& warning : warnings) {
      if (request.warning) request.warning(warning);
    }
    // Under strict, any warning refuses the pack, after all the warnings have been reported.
    if (request.strict && !warnings.empty()) {
      throw PackFailure{"refused for the " +
                        (warnings.size() == 1 ? std::string("warning")
                                              : std::to_string(warnings.size()) + " warnings") +
                        " above (strict)"};
    }
    result.entries = sources.size();
    result.stubBytes = stub.size();
    result.stubMachine = stubMachine(stub);
    packInto(request, sources, stub, out, result);
    out.close();
    result.outputBytes = out.written();
    // The written file is searched as the setup program searches it. A marker found anywhere but
    // right after the stub means the stub holds bytes that look like an archive start, and those
    // would be read instead.
    if (foundMarkerOffset(temporary.path()) != static_cast<int32_t>(stub.size())) {
      throw PackFailure{"the stub holds bytes that look like an archive start before the archive"};
    }
    if (!temporary.moveOnto(request.output)) throw PackFailure{temporary.error()};
    result.ok = true;
  } catch (const PackFailure& failure) {
    result.error = failure.message;
  } catch (const fs::filesystem_error& failure) {
    result.error = failure.what();
  }
  return result;
}

}  // namespace tvpack
