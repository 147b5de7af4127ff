// libFuzzer target for what `tvsfx list` does: the input is a file that may
// carry an archive. It is opened as the setup program opens it (archive
// search, signed programs included), walked from entry to entry, and the
// listing rendered as text and as JSON. Beyond what the sanitizers see, a
// stored name must not be able to steer a terminal or break either rendering:
// the text holds no control byte but the line ends, one line per entry after
// the header lines, and the JSON only printable characters (ASCII, and the
// names in UTF-8 without C1 controls) and line ends. What the
// command writes while it walks must be the renderings of the whole record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "finding.h"
#include "listing.h"
#include "opened_archive.h"
#include "scratch_directory.h"

namespace {

bool isControl(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return byte < 0x20 || byte == 0x7F;
}

void checkText(const Listing& listing, const std::string& text) {
  size_t lines = 0;
  for (const char c : text) {
    if (c == '\n') {
      ++lines;
    } else if (isControl(c)) {
      fuzzFinding("control byte in the text listing");
    }
  }
  // The kind line and the columns' names, a line per entry, the totals.
  if (lines != listing.entries.size() + 3) {
    fuzzFinding("text listing has " + std::to_string(lines) + " lines for " +
                std::to_string(listing.entries.size()) + " entries");
  }
}

void checkJson(const std::string& json) {
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    // A C1 control in UTF-8 is 0xC2 followed by 0x80..0x9F.
    const bool c1 = static_cast<uint8_t>(c) == 0xC2 && i + 1 < json.size() &&
                    static_cast<uint8_t>(json[i + 1]) >= 0x80 &&
                    static_cast<uint8_t>(json[i + 1]) <= 0x9F;
    if (c != '\n' && (isControl(c) || c1)) {
      fuzzFinding("control character in the JSON listing");
    }
  }
}

// What a streaming writer puts out for the archive, from its first entry.
std::string streamed(OpenedArchive& archive, void (*write)(ArchiveReader&, FILE*)) {
  char* bytes = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&bytes, &length);
  write(archive.rewound(), out);
  std::fclose(out);
  std::string text(bytes, length);
  std::free(bytes);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchDirectory scratch("list");
  const std::string path = (scratch.path() / "ARCHIVE.EXE").string();
  writeWholeFile(path, data, size);

  OpenedArchive archive;
  std::string error;
  if (!archive.open(path.c_str(), error)) return 0;
  const Listing listing = readListing(archive.reader());
  const std::string text = formatListingText(listing);
  const std::string json = formatListingJson(listing);
  checkText(listing, text);
  checkJson(json);
  if (streamed(archive, writeListingText) != text) fuzzFinding("streamed text listing differs");
  if (streamed(archive, writeListingJson) != json) fuzzFinding("streamed JSON listing differs");
  return 0;
}
