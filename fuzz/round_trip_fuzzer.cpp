// libFuzzer target for pack and unpack round trips: the input is a recipe for
// a small tree of files (names, bytes, read-only bits, empty directories) and
// for the packer's options (level, solid or not, a file list, a stub). The
// tree is written into a scratch directory, packed with the packer's public
// entry (packTree), and the archive read back by the extraction loop with the
// collect policy. A finding is a refused tree, a run that does not end with
// 0, an entry missing, added or out of order, a byte that does not come back,
// a checksum that does not match, or an archive not found behind its stub.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive_collect.h"
#include "finding.h"
#include "pack/chain_encoder.h"  // the range of levels
#include "pack/tree_packer.h"
#include "scratch_directory.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Directory and file names come from separate sets, in one case, so no name
// is both, no two differ only in case, and every tree is one the packer takes.
const char* const DirectoryNames[] = {"d", "sub", "Data.dir", "x y"};
const char* const FileNames[] = {"f", "readme.txt", "SETUP.INI", "a-b", "long name.dat", "z"};
constexpr int MaxDepth = 3;
constexpr size_t MaxEntries = 6;
// All files together: with the copies below a few input bytes reach it. Each
// input is packed and decoded; more bytes would only repeat the same paths
// more slowly.
constexpr size_t MaxTreeBytes = 48u << 10;
constexpr size_t MaxStubBytes = 4096;

// The input read front to back; zeros once it is used up.
class Recipe {
 public:
  Recipe(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t number16() { return byte() | (uint32_t{byte()} << 8); }
  template <typename T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[byte() % N];
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

struct Expected {
  bool directory = false;
  bool readOnly = false;
  Bytes data;
};

struct Tree {
  bool solid;
  int level;
  bool listed;                              // packed from a file list, in creation order
  size_t stubBytes;                         // zeros before the archive; 0: none
  std::map<std::string, Expected> entries;  // by stored name
  std::vector<std::string> order;           // stored names, as created
  Bytes history;                            // every file's bytes in creation order, for copies
};

// Components joined by slashes, and by backslashes as the archive stores them.
struct EntryPath {
  std::string relative, stored;
};

EntryPath pathOf(Recipe& recipe, const char* leaf, int depth) {
  EntryPath path;
  for (int level = 0; level < depth; ++level) {
    const std::string component = recipe.pick(DirectoryNames);
    path.relative += component + "/";
    path.stored += component + "\\";
  }
  path.relative += leaf;
  path.stored += leaf;
  return path;
}

// A file's bytes: literal runs from the input, filled runs, and copies of
// earlier bytes of the tree (overlapping ones repeat a pattern).
Bytes fileBytes(Recipe& recipe, Tree& tree) {
  Bytes bytes;
  auto budgetLeft = [&] { return MaxTreeBytes - tree.history.size() - bytes.size(); };
  for (;;) {
    const uint8_t op = recipe.byte();
    if (op % 4 == 0 || budgetLeft() == 0) break;
    if (op % 4 == 1) {
      const size_t count = std::min<size_t>(1 + recipe.byte(), budgetLeft());
      for (size_t i = 0; i < count && !recipe.empty(); ++i) bytes.push_back(recipe.byte());
    } else if (op % 4 == 2) {
      const size_t count = std::min<size_t>(1 + recipe.number16() % 4096, budgetLeft());
      bytes.insert(bytes.end(), count, recipe.byte());
    } else {
      const size_t earlier = tree.history.size() + bytes.size();
      if (earlier == 0) continue;
      const size_t distance = 1 + (recipe.number16() | uint32_t{recipe.byte()} << 16) % earlier;
      const size_t count = std::min<size_t>(3 + recipe.number16() % 8192, budgetLeft());
      for (size_t i = 0; i < count; ++i) {
        const size_t from = tree.history.size() + bytes.size() - distance;
        bytes.push_back(from < tree.history.size() ? tree.history[from]
                                                   : bytes[from - tree.history.size()]);
      }
    }
  }
  return bytes;
}

Tree treeOf(Recipe& recipe, const fs::path& root) {
  const uint8_t options = recipe.byte();
  Tree tree;
  tree.level = tvpack::MinLevel + options % (tvpack::MaxLevel - tvpack::MinLevel + 1);
  tree.solid = (options & 0x08) != 0;
  tree.listed = (options & 0x10) != 0;
  // A stub shorter than the marker is refused: an archive there is never found.
  tree.stubBytes = (options & 0x20) != 0 ? MarkerSize + recipe.number16() % MaxStubBytes : 0;
  fs::create_directories(root);
  while (!recipe.empty() && tree.entries.size() < MaxEntries) {
    const uint8_t kind = recipe.byte();
    const int depth = kind / 8 % (MaxDepth + 1);
    if (kind % 8 == 0) {
      const EntryPath path = pathOf(recipe, recipe.pick(DirectoryNames), depth);
      fs::create_directories(root / path.relative);
      if (tree.entries.insert({path.stored, {true, false, {}}}).second) {
        tree.order.push_back(path.stored);
      }
      continue;
    }
    const EntryPath path = pathOf(recipe, recipe.pick(FileNames), depth);
    const fs::path file = root / path.relative;
    if (tree.entries.count(path.stored) != 0) continue;  // each file written once
    Expected expected{false, (kind & 0x40) != 0, fileBytes(recipe, tree)};
    fs::create_directories(file.parent_path());
    writeWholeFile(file, expected.data.data(), expected.data.size());
    if (expected.readOnly) {
      fs::permissions(file,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
    tree.history.insert(tree.history.end(), expected.data.begin(), expected.data.end());
    tree.entries.insert({path.stored, std::move(expected)});
    tree.order.push_back(path.stored);
  }
  return tree;
}

// A directory is stored as an entry only while it is empty: drops the ones
// that hold something by the end.
void dropFilledDirectories(Tree& tree) {
  std::vector<std::string> filled;
  for (const auto& [name, entry] : tree.entries) {
    const std::string inside = name + "\\";
    const auto next = tree.entries.lower_bound(inside);
    if (entry.directory && next != tree.entries.end() && next->first.starts_with(inside)) {
      filled.push_back(name);
    }
  }
  for (const std::string& name : filled) {
    tree.entries.erase(name);
    tree.order.erase(std::find(tree.order.begin(), tree.order.end(), name));
  }
}

tvpack::PackResult pack(const Tree& tree, const fs::path& scratch, const fs::path& output) {
  tvpack::PackRequest request;
  request.directory = (scratch / "tree").string();
  request.output = output.string();
  request.solid = tree.solid;
  request.level = tree.level;
  if (tree.stubBytes != 0) {
    const Bytes stub(tree.stubBytes, 0);
    request.stub = (scratch / "stub.bin").string();
    writeWholeFile(*request.stub, stub.data(), stub.size());
  }
  if (tree.listed) {
    std::string list;
    for (const std::string& name : tree.order) list += name + "\n";
    request.fileList = (scratch / "list.txt").string();
    writeWholeFile(*request.fileList, list.data(), list.size());
  }
  return tvpack::packTree(request);
}

void checkEntry(const UnpackedEntry& entry, const Expected& expected) {
  const bool directory = (entry.attributes & AttributeDirectory) != 0;
  const bool readOnly = (entry.attributes & AttributeReadOnly) != 0;
  if (directory != expected.directory || readOnly != expected.readOnly) {
    fuzzFinding(entry.name + ": attributes " + std::to_string(entry.attributes));
  }
  if (directory) return;
  if (!entry.checksumMatches) fuzzFinding(entry.name + ": checksum does not match");
  if (entry.data != expected.data) {
    fuzzFinding(entry.name + ": " + std::to_string(entry.data.size()) + " bytes back of " +
                std::to_string(expected.data.size()));
  }
}

// The packer's order: that of the list, else byte-wise by stored name.
void checkArchive(const UnpackedArchive& archive, const Tree& tree) {
  if (archive.result != 0 || !archive.found) {
    fuzzFinding("read back with result " + std::to_string(archive.result));
  }
  if (archive.markerOffset != static_cast<int32_t>(tree.stubBytes)) {
    fuzzFinding("archive found at " + std::to_string(archive.markerOffset) + " behind a stub of " +
                std::to_string(tree.stubBytes));
  }
  std::vector<std::string> order = tree.order;
  if (!tree.listed) std::sort(order.begin(), order.end());
  if (archive.entries.size() != order.size()) {
    fuzzFinding(std::to_string(archive.entries.size()) + " entries read back of " +
                std::to_string(order.size()));
  }
  for (size_t i = 0; i < order.size(); ++i) {
    const UnpackedEntry& entry = archive.entries[i];
    if (entry.name != order[i])
      fuzzFinding("entry " + entry.name + " where " + order[i] + " belongs");
    checkEntry(entry, tree.entries.at(order[i]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchDirectory scratch("round-trip");
  scratch.empty();
  Recipe recipe(data, size);
  Tree tree = treeOf(recipe, scratch.path() / "tree");
  dropFilledDirectories(tree);

  const fs::path output = scratch.path() / "SETUP.EXE";
  const tvpack::PackResult packed = pack(tree, scratch.path(), output);
  if (!packed.ok) fuzzFinding("the packer refused the tree: " + packed.error);
  checkArchive(collectArchive(output.c_str()), tree);
  return 0;
}
