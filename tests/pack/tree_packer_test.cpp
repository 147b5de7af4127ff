// Packing a directory tree: entry order and stored names, empty directories,
// attributes and times taken from the files, an explicit file list, a stub in
// front, and refusals that leave no output behind.
#include "pack/tree_packer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pack/corpus.h"
#include "pack/name_pattern.h"
#include "pack/stored_name.h"
#include "pack/stored_time.h"
#include "pack/stub_machine.h"
#include "pack/unpacked_archive.h"
#include "temp_path.h"

namespace fs = std::filesystem;

namespace tvpack {
namespace {

class TreePacker : public ::testing::Test {
 protected:
  // Each test gets its own temporary root, and a user's file named out.exe.tmp is placed beside
  // the output first, so every later check through namedAfterOutput can confirm that packing never
  // touched it.
  void SetUp() override {
    root_ = fixtures::uniqueTempPath("tv-tree");
    fs::create_directories(root_ / "in");
    write(root_ / "out.exe.tmp", userFile());
  }
  void TearDown() override {
    std::error_code ignored;
    // One test removes the write bits of b.txt, so they are given back before the tree is removed;
    // the error_code overloads keep teardown from throwing when b.txt or the root is missing.
    fs::permissions(root_ / "in" / "b.txt", fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  // A path below the packed folder from UTF-8 (as the packer reads names on
  // every system; a plain string would be the ANSI code page on Windows).
  fs::path in(const std::string& relative = "") const {
    return root_ / "in" / fs::path(std::u8string(relative.begin(), relative.end()));
  }
  std::string out() const { return (root_ / "out.exe").string(); }
  void write(const fs::path& path, const corpus::Bytes& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the bytes are flushed and the file closed before write returns
    // and the packer reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static corpus::Bytes read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration; a file that cannot
    // be opened reads as no bytes.
    return corpus::Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  // The files named after the output, other than a user's file named like
  // the temporary output of earlier versions, which must stay as it was.
  std::vector<std::string> namedAfterOutput() const {
    std::vector<std::string> names;
    // rfind at position 0 is a starts-with test, so both out.exe and any file left beside it with
    // that prefix are caught.
    for (const auto& entry : fs::directory_iterator(root_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("out.exe", 0) == 0 && name != "out.exe.tmp") names.push_back(name);
    }
    EXPECT_EQ(read((root_ / "out.exe.tmp").string()), userFile());
    return names;
  }
  static corpus::Bytes userFile() { return corpus::text(100, 9); }
  PackResult pack(PackRequest request) {
    // The directory and output are always overwritten here, so callers only fill in the options
    // under test.
    request.directory = in().string();
    request.output = out();
    return packTree(request);
  }
  // The packer refused with an error that holds message and left nothing at the output.
  void expectRefused(const PackResult& result, const std::string& message,
                     const std::string& what) {
    EXPECT_FALSE(result.ok) << what;
    EXPECT_NE(result.error.find(message), std::string::npos) << what << ": " << result.error;
    // An empty list means that neither out.exe nor any partly written file beside it survived the
    // refusal.
    EXPECT_EQ(namedAfterOutput(), std::vector<std::string>{}) << what;
  }

  fs::path root_;
};

TEST_F(TreePacker, FilesInByteOrderOfStoredNamesWithEmptyDirectoriesAndAttributes) {
  write(in("b.txt"), corpus::text(2000, 1));
  write(in("C.TXT"), corpus::text(2000, 2));  // before "a": upper case sorts first
  // Packed into more than one piece: its header is written again at the end.
  write(in("a/z.bin"), corpus::randomBytes(1500000, 3));
  write(in("a-b/c.txt"), {});
  // a/empty holds nothing, so it is stored as an entry of its own; the folders a and a-b hold
  // files and get no entry, which makes five entries in all.
  fs::create_directories(in("a/empty"));
  // Removing every write bit makes b.txt read-only, which shows as the extra low bit in its
  // attributes: 0x21 against 0x20 for the other files.
  fs::permissions(in("b.txt"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  PackResult result = pack({});
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.entries, 5u);
  // 2000 + 2000 + 1500000 + 0 bytes from the four files; the empty folder adds nothing.
  EXPECT_EQ(result.inputBytes, 1504000u);
  // Only the finished output remains, with no temporary file beside it.
  EXPECT_EQ(namedAfterOutput(), std::vector<std::string>{"out.exe"});

  UnpackedArchive archive = unpackArchive(read(out()));
  ASSERT_TRUE(archive.found);
  EXPECT_EQ(archive.archiveFlags, 0x0008);
  struct Expected {
    const char* name;
    uint16_t flags;
    uint32_t attributes;
  };
  // "C" (0x43) < "a" (0x61); "-" (0x2D) < "\" (0x5C) < "b" (0x62) after "a".
  const Expected expected[] = {{"C.TXT", 0x8040, 0x20},
                               {"a-b\\c.txt", 0x8050, 0x20},
                               {"a\\empty", 0x80F0, 0x10},
                               {"a\\z.bin", 0x8050, 0x20},
                               {"b.txt", 0x8050, 0x21}};
  ASSERT_EQ(archive.entries.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const UnpackedEntry& entry = archive.entries[i];
    EXPECT_EQ(entry.name, expected[i].name);
    EXPECT_EQ(entry.flags, expected[i].flags) << entry.name;
    EXPECT_EQ(entry.attributes, expected[i].attributes) << entry.name;
    // Only the folder entry is expected with method 0x30, and checksums are checked only for file
    // entries.
    EXPECT_EQ(entry.packingMethod, expected[i].attributes == 0x10 ? 0x30 : 0x32) << entry.name;
    if (expected[i].attributes != 0x10) {
      EXPECT_TRUE(entry.checksumMatches) << entry.name;
    }
  }
  // Index 3 is a\z.bin in the order above; random bytes do not shrink, so its packed size is
  // expected above the original.
  EXPECT_TRUE(archive.entries[3].data == corpus::randomBytes(1500000, 3));
  EXPECT_GT(archive.entries[3].packedSize, 1500000u);
}

TEST_F(TreePacker, FileListGivesTheOrderAndStubComesFirst) {
  write(in("one.txt"), corpus::text(1000, 4));
  write(in("sub/two.txt"), corpus::text(1000, 5));
  write(in("three.txt"), corpus::text(1000, 6));
  // The list names two of the three files, ends one line with CR LF and the other with LF, and
  // writes the folder with a backslash; one.txt is left out and so is not packed.
  write(root_ / "list.txt", {'t', 'h', 'r',  'e', 'e', '.', 't', 'x', 't', '\r', '\n', 's',
                             'u', 'b', '\\', 't', 'w', 'o', '.', 't', 'x', 't',  '\n'});
  corpus::Bytes stub = corpus::randomBytes(4096, 7);
  for (auto& b : stub) b &= 0x7F;
  write(root_ / "stub.exe", stub);
  PackRequest request;
  request.fileList = (root_ / "list.txt").string();
  request.stub = (root_ / "stub.exe").string();
  // Non-solid packing at level 1: the archive flags are expected as 0 instead of the default
  // request's 0x0008, and the method as 0x31 instead of 0x32.
  request.solid = false;
  request.level = 1;
  PackResult result = pack(request);
  ASSERT_TRUE(result.ok) << result.error;
  corpus::Bytes image = read(out());
  // The reported size must match what is on disk, stub included.
  EXPECT_EQ(result.outputBytes, image.size());
  EXPECT_TRUE(std::equal(stub.begin(), stub.end(), image.begin()));
  UnpackedArchive archive = unpackArchive(image);
  // The archive is expected to begin right after the 4096 stub bytes.
  EXPECT_EQ(archive.markerOffset, 4096);
  EXPECT_EQ(archive.archiveFlags, 0);
  ASSERT_EQ(archive.entries.size(), 2u);
  // Entries follow the list, not byte order, in which sub\two.txt would come first.
  EXPECT_EQ(archive.entries[0].name, "three.txt");
  EXPECT_EQ(archive.entries[1].name, "sub\\two.txt");
  EXPECT_EQ(archive.entries[1].flags, 0x8040);
  EXPECT_EQ(archive.entries[1].packingMethod, 0x31);
  EXPECT_TRUE(archive.entries[1].data == corpus::text(1000, 5));

  // The stub's bytes handed over themselves (tvsfx's built-in stubs) give the same file.
  request.stub.reset();
  // The stub path was reset first, so only the bytes are given; this pack overwrites out.exe and
  // must match the first image byte for byte.
  request.stubBytes = stub;
  result = pack(request);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(read(out()) == image);
}

TEST_F(TreePacker, RefusalsLeaveNoOutputBehind) {
  write(in("file.txt"), corpus::text(100, 8));
  // With 131054 bytes of stub, the marker would start one byte past the 131,053 that the message
  // names.
  write(root_ / "big.exe", corpus::Bytes(131054, 0));
  // Three bytes put the marker at offset 3, inside the 1..6 range that the case name says is never
  // found.
  write(root_ / "tiny.exe", corpus::Bytes(3, 0));
  // A marker and an archive header's block type in the stub: the search would
  // stop there instead of at the archive.
  corpus::Bytes fake(2000, 0);
  const uint8_t marker[] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00, 0x00, 0x00, 0x73};
  std::copy(std::begin(marker), std::end(marker), fake.begin() + 100);
  write(root_ / "fake.exe", fake);
  // A name of 260 bytes, one more than the 259 that the error quotes.
  std::string longName(260, 'n');
  longName += '\n';
  write(root_ / "longname.txt", corpus::Bytes(longName.begin(), longName.end()));
  // nope exists nowhere under in, so reading it fails with the system's reason.
  write(root_ / "missing.txt", {'n', 'o', 'p', 'e', '\n'});
  write(root_ / "twice.txt", {'f', 'i', 'l', 'e', '.', 't', 'x', 't', '\n', 'f', 'i', 'l', 'e', '.',
                              't', 'x', 't', '\n'});
  struct Case {
    const char* name;
    const char* stub;
    const char* list;
    std::string message;  // part of the error
  };
  // Each case sets either a stub or a list, never both, so each refusal has one cause; the message
  // only has to appear somewhere in the error.
  const Case cases[] = {
      {"marker beyond 131,053", "big.exe", nullptr, "131,053"},
      {"marker at 1..6 is never found", "tiny.exe", nullptr, "fewer than 7"},
      {"name of 260 bytes", nullptr, "longname.txt", "259"},
      {"missing file, with the system's reason", nullptr, "missing.txt",
       "cannot read " + (root_ / "in" / "nope").string() + ": No such file or directory"},
      {"missing list", nullptr, "absent-list.txt", "No such file or directory"},
      {"file listed twice", nullptr, "twice.txt", "twice"},
      {"missing stub", "absent.exe", nullptr, "cannot read"},
      {"stub with an archive start of its own", "fake.exe", nullptr, "look like an archive start"},
  };
  for (const Case& c : cases) {
    PackRequest request;
    if (c.stub) request.stub = (root_ / c.stub).string();
    if (c.list) request.fileList = (root_ / c.list).string();
    expectRefused(pack(request), c.message, c.name);
  }
  // Stubs handed over as bytes are held to the same limits.
  for (const Case& c : cases) {
    // Only stubs that exist can be read as bytes: big.exe, tiny.exe and fake.exe. absent.exe is
    // skipped, and the list cases have no stub.
    if (c.stub == nullptr || !fs::exists(root_ / c.stub)) continue;
    PackRequest request;
    request.stubBytes = read((root_ / c.stub).string());
    expectRefused(pack(request), c.message, std::string(c.name) + " (as bytes)");
  }
}

TEST_F(TreePacker, NamesWindowsCannotHoldAreRefusedBeforeAnythingIsWritten) {
  // Lists, so that the case runs on a file system that folds case too: there
  // both lines name the one file written.
  write(in("inc/xt_MARK.h"), corpus::text(100, 9));
  write(in("inc/xt_mark.h"), corpus::text(100, 10));
  write(root_ / "case.txt",
        {'i', 'n', 'c', '/', 'x', 't', '_', 'M', 'A', 'R', 'K', '.', 'h', '\n',
         'i', 'n', 'c', '/', 'x', 't', '_', 'm', 'a', 'r', 'k', '.', 'h', '\n'});
  write(root_ / "device.txt", {'s', 'u', 'b', '/', 'a', 'u', 'x', '.', 'c', '\n'});
  PackRequest request;
  request.fileList = (root_ / "case.txt").string();
  // The names in the message are the stored ones, with backslashes, in list order.
  expectRefused(pack(request),
                "differ only in case, which Windows cannot hold side by side: inc\\xt_MARK.h and "
                "inc\\xt_mark.h",
                "case");
  request.fileList = (root_ / "device.txt").string();
  expectRefused(pack(request), "\"aux.c\" is a device name or ends in a dot or a blank", "device");
}

TEST_F(TreePacker, DirectoryWalkRefusesFilesThatDifferOnlyInCase) {
  write(in("README.TXT"), corpus::text(100, 11));
  write(in("readme.txt"), corpus::text(100, 12));
  // On a file system that folds case, the second write replaced the first file's content, so both
  // names read the second text.
  if (read(in("README.TXT").string()) == corpus::text(100, 12)) {
    GTEST_SKIP() << "the file system holds one file for both names";
  }
  expectRefused(pack({}), "README.TXT and readme.txt", "directory walk");
}

// Names of the entries the archive at out() holds, in archive order.
std::vector<std::string> entryNames(const corpus::Bytes& image) {
  std::vector<std::string> names;
  // Each call unpacks the whole image anew.
  for (const UnpackedEntry& entry : unpackArchive(image).entries) names.push_back(entry.name);
  return names;
}

TEST_F(TreePacker, NamesAreStoredInTheBytesOfTheChosenCodePage) {
  write(in("\xC3\x9C"
           "bersicht.txt"),
        corpus::text(100, 13));  // Übersicht.txt
  write(in("Gr\xC3\xB6\xC3\x9F"
           "en/Ma\xC3\x9F.txt"),
        corpus::text(100, 14));  // Größen/Maß.txt
  write(in("QVTX.EXE"), corpus::text(100, 15));
  // Ü is 0xDC in 1252 and 0x9A in 850, both above Q (0x51), so the Übersicht name sorts last under
  // either code page, and Gr (0x47) sorts first.
  const struct {
    int codePage;
    std::vector<std::string> names;
  } cases[] = {
      {1252,
       {"Gr\xF6\xDF"
        "en\\Ma\xDF.txt",
        "QVTX.EXE",
        "\xDC"
        "bersicht.txt"}},
      {850,
       {"Gr\x94\xE1"
        "en\\Ma\xE1.txt",
        "QVTX.EXE",
        "\x9A"
        "bersicht.txt"}},
  };
  // The same tree is packed once per code page, and out.exe is overwritten each time.
  for (const auto& c : cases) {
    PackRequest request;
    request.codePage = c.codePage;
    const PackResult result = pack(request);
    ASSERT_TRUE(result.ok) << c.codePage << ": " << result.error;
    EXPECT_EQ(entryNames(read(out())), c.names) << c.codePage;
  }
}

TEST_F(TreePacker, EveryNameTheCodePageCannotHoldIsNamedWithACodePageToTry) {
  // Neither Cyrillic name fits code page 1252; plain.txt does, and is not named in the error.
  write(in("\xD0\x9C\xD0\xB8\xD1\x80.txt"), corpus::text(100, 16));    // Мир.txt
  write(in("\xD0\x96\xD1\x83\xD0\xBA/a.txt"), corpus::text(100, 17));  // Жук/a.txt
  write(in("plain.txt"), corpus::text(100, 18));
  // The names are listed in byte order, Жук before Мир (0x96 before 0x9C after a shared 0xD0),
  // each with the first character the code page lacks, followed by a code page that holds them
  // all.
  expectRefused(
      pack({}),
      "code page 1252 (Western European, Windows) cannot hold 2 names: "
      "\"\xD0\x96\xD1\x83\xD0\xBA/a.txt\" (\xD0\x96), "
      "\"\xD0\x9C\xD0\xB8\xD1\x80.txt\" (\xD0\x9C); try --codepage 1251 (Cyrillic, Windows)",
      "Cyrillic names in 1252");
  // With a German name beside them no code page holds them all.
  write(in("\xC3\x9C"
           "ber.txt"),
        corpus::text(100, 19));
  // Über fits 1252 while the two Cyrillic names still do not, so the count stays at two.
  expectRefused(pack({}), "cannot hold 2 names", "German and Cyrillic in 1252");
  PackRequest request;
  request.codePage = 1251;
  // In 1251 only Über fails, and no known code page fits German and Cyrillic together, so none is
  // offered.
  expectRefused(pack(request),
                "code page 1251 (Cyrillic, Windows) cannot hold 1 name: \"\xC3\x9C"
                "ber.txt\" "
                "(\xC3\x9C); no code page tvsfx knows (1252, 1250, 1251, 1253, 1254, 1257, 437, "
                "850) holds every name",
                "German and Cyrillic in 1251");
}

TEST_F(TreePacker, NamesEqualApartFromCaseInTheCodePageAreRefused) {
  // On a file system that folds case these two writes may name one file; the list names both
  // regardless, and the collision is found by comparing the names in the code page.
  write(in("\xC3\x84.txt"), corpus::text(100, 20));  // Ä.txt
  write(in("\xC3\xA4.txt"), corpus::text(100, 21));  // ä.txt
  write(root_ / "list.txt",
        {0xC3, 0x84, '.', 't', 'x', 't', '\n', 0xC3, 0xA4, '.', 't', 'x', 't', '\n'});
  PackRequest request;
  request.fileList = (root_ / "list.txt").string();
  expectRefused(pack(request),
                "differ only in case, which Windows cannot hold side by side: "
                "\xC3\x84.txt and \xC3\xA4.txt",
                "Ä and ä");
}

TEST_F(TreePacker, ExcludePatternsAndListedFoldersChooseWhatGoesIn) {
  for (const char* name : {"a.txt", "b.o", "src/c.c", "src/d.o", ".git/config", "objects/x.o",
                           "docs/e.txt", "docs/.gitignore"}) {
    write(in(name), corpus::text(50, 22));
  }
  // The list spells folders with a leading ./ (twice for src) and a trailing slash, and each form
  // is expected to name the folder.
  write(root_ / "list.txt", {'.', '/', 'd', 'o', 'c',  's', '\n', '.', '/', '.', '/',
                             's', 'r', 'c', '/', '\n', 'a', '.',  't', 'x', 't', '\n'});
  const struct {
    const char* what;
    bool listed;
    std::vector<std::string> names;
  } cases[] = {
      // A folder whose every file is left out stays as a folder.
      {"walk", false, {"a.txt", "docs\\e.txt", "objects", "src\\c.c"}},
      // Listed folders stand for what is under them, in the list's order.
      {"list", true, {"docs\\e.txt", "src\\c.c", "a.txt"}},
  };
  for (const auto& c : cases) {
    PackRequest request;
    // *.o takes out b.o, src/d.o and objects/x.o; .git and docs/.gitignore are expected to go
    // entirely, while objects stays as an empty folder in the walk.
    request.excludes = {"*.o"};
    for (const char* pattern : versionControlPatterns()) request.excludes.push_back(pattern);
    if (c.listed) request.fileList = (root_ / "list.txt").string();
    const PackResult result = pack(request);
    ASSERT_TRUE(result.ok) << c.what << ": " << result.error;
    EXPECT_EQ(entryNames(read(out())), c.names) << c.what;
  }
}

TEST_F(TreePacker, WarningsAreToldOneLineEachAndStrictRefuses) {
  const struct {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> warnings;
  } cases[] = {
      {"program at the top, any case", {"qvtx.exe", "doc.txt"}, {}},
      {"no program",
       {"bin/QVTX.EXE"},
       {"no QVTX.EXE at the top of the folder: the program group's item would start nothing"}},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty folder, so the previous case's files can neither add nor
    // silence a warning.
    fs::remove_all(in());
    for (const std::string& file : c.files) write(in(file), corpus::text(10, 23));
    std::vector<std::string> told;
    PackRequest request;
    // The whole list of warnings is compared, so an extra or repeated warning fails the case.
    request.warning = [&told](const std::string& warning) { told.push_back(warning); };
    const PackResult result = pack(request);
    EXPECT_TRUE(result.ok) << c.what << ": " << result.error;
    EXPECT_EQ(told, c.warnings) << c.what;
    // The output is removed so that the strict run's refusal check, which expects nothing named
    // after the output, is not fooled by this run's file.
    fs::remove(out());
    request.strict = true;
    if (c.warnings.empty()) {
      EXPECT_TRUE(pack(request).ok) << c.what;
      fs::remove(out());
    } else {
      expectRefused(pack(request), "refused for the warning above (strict)", c.what);
    }
  }
}

TEST_F(TreePacker, PathsTooLongForTheProposedTargetAreWarnedAbout) {
  // 232 characters fit under C:\Program Files\Tarnivole\ (27), 233 do not.
  const std::string fits = std::string(112, 'd') + "/" + std::string(110, 'e') + "/file.txt";
  const std::string tooLong = std::string(112, 'd') + "/" + std::string(111, 'f') + "/file.txt";
  write(in("QVTX.EXE"), corpus::text(10, 23));
  write(in(fits), corpus::text(10, 23));
  write(in(tooLong), corpus::text(10, 23));
  // Some file systems refuse the write, and with no file there is nothing to test.
  if (!fs::exists(in(tooLong))) GTEST_SKIP() << "the file system takes no path this long";
  std::vector<std::string> told;
  PackRequest request;
  request.warning = [&told](const std::string& warning) { told.push_back(warning); };
  const PackResult result = pack(request);
  if (!result.ok) {
    // Where the system walks no path this long (Windows without long paths,
    // here below a temporary folder), the walk fails; it never loses files.
    EXPECT_NE(result.error.find("cannot read a directory under"), std::string::npos)
        << result.error;
    GTEST_SKIP() << result.error;
  }
  // Only the longer path is warned about, and QVTX.EXE at the top keeps the missing-program
  // warning out of the list.
  EXPECT_EQ(told, std::vector<std::string>{tooLong + ": 233 characters, too long to install under "
                                                     "C:\\Program Files\\Tarnivole\\ (259 "
                                                     "characters in all)"});
}

TEST_F(TreePacker, TimesOutsideTheFormatAreClampedWithAWarning) {
  using namespace std::chrono;
  write(in("QVTX.EXE"), corpus::text(10, 24));
  write(in("old.txt"), corpus::text(10, 25));
  // 1 June 1975, before the earliest date the DOS date format can hold.
  fs::last_write_time(in("old.txt"), file_clock::from_sys(sys_seconds{sys_days{1975y / June / 1}}));
  std::vector<std::string> told;
  PackRequest request;
  request.warning = [&told](const std::string& warning) { told.push_back(warning); };
  ASSERT_TRUE(pack(request).ok);
  EXPECT_EQ(told, std::vector<std::string>{
                      "old.txt: modified before 1980, stored as 1980-01-01 00:00:00"});
  // QVTX.EXE sorts before old.txt (Q 0x51 < o 0x6F), so old.txt is entry 1; 0x0021 in the date
  // half is day 1, month 1, year 1980 + 0, with a zero time.
  EXPECT_EQ(unpackArchive(read(out())).entries[1].dosDateTime, 0x00210000u);
}

// SOURCE_DATE_EPOCH: two copies of one tree, touched at different times after
// the epoch, pack to the same bytes.
TEST_F(TreePacker, TimesAfterTheNewestAreStoredAsItSoCopiesPackAlike) {
  // now is taken once, so both copies and the limit are measured from the same moment.
  const fs::file_time_type now = fs::file_time_type::clock::now();
  std::vector<corpus::Bytes> images;
  for (int copy = 0; copy < 2; ++copy) {
    fs::remove_all(in());
    write(in("QVTX.EXE"), corpus::text(300, 26));
    write(in("docs/readme.txt"), corpus::text(300, 27));
    fs::create_directories(in("empty"));
    // The folders were made now, after the newest time too.
    for (const char* name : {"QVTX.EXE", "docs/readme.txt"}) {
      // One copy is touched 1 hour back and the other 50; both are still after the limit of 100
      // hours back, so both are stored as the limit.
      fs::last_write_time(in(name), now - std::chrono::hours(copy == 0 ? 1 : 50));
    }
    PackRequest request;
    // The limit is given as Unix seconds, so the file clock's time is converted to the system
    // clock first.
    request.newestTime =
        std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::file_clock::to_sys(now - std::chrono::hours(100)).time_since_epoch())
            .count();
    ASSERT_TRUE(pack(request).ok);
    images.push_back(read(out()));
    fs::remove(out());
  }
  EXPECT_TRUE(images[0] == images[1]);
  // Without the clamp the copies differ: the comparison can tell them apart.
  fs::last_write_time(in("QVTX.EXE"), now);
  // No newestTime is given here, so the real times are stored and QVTX.EXE's time of now differs
  // from the clamped one.
  ASSERT_TRUE(pack({}).ok);
  EXPECT_FALSE(read(out()) == images[1]);
}

TEST(StubMachine, ReadFromThePeHeader) {
  // A minimal image: MZ, the PE header's offset (0x80) at 0x3C, the signature there, and the
  // machine field four bytes on, little-endian.
  auto image = [](uint16_t machine, bool pe) {
    corpus::Bytes bytes(0x100, 0);
    bytes[0] = 'M', bytes[1] = 'Z', bytes[0x3C] = 0x80;
    if (pe) bytes[0x80] = 'P', bytes[0x81] = 'E';
    bytes[0x84] = machine & 0xFF, bytes[0x85] = machine >> 8;
    return bytes;
  };
  EXPECT_EQ(stubMachine(image(0x014C, true)), "i686");
  EXPECT_EQ(stubMachine(image(0x8664, true)), "x86_64");
  // An unknown machine is named by its number in hex.
  EXPECT_EQ(stubMachine(image(0xAA64, true)), "machine 0xAA64");
  // Without the PE signature no machine is read.
  EXPECT_EQ(stubMachine(image(0x014C, false)), "");
  // 5000 zero bytes have neither MZ nor PE.
  EXPECT_EQ(stubMachine(corpus::Bytes(5000, 0)), "");
  corpus::Bytes cut = image(0x014C, true);
  cut[0x3C] = 0xFE;  // the PE header would lie past the end
  EXPECT_EQ(stubMachine(cut), "");
}

TEST(CaseCollision, FilesAndDirectoriesOfOneNameApartFromCase) {
  const struct {
    // Each case holds stored names in code page 1252 with a flag the cases set on folders; the
    // expected text is empty when nothing collides, and otherwise names the pair in UTF-8.
    std::vector<StoredEntry> entries;
    const char* collision;
  } cases[] = {
      {{{"inc\\xt_MARK.h", false}, {"inc\\xt_mark.h", false}}, "inc\\xt_MARK.h and inc\\xt_mark.h"},
      // A file where another entry needs a directory, at any depth.
      {{{"Docs", false}, {"docs\\readme.txt", false}}, "Docs and docs\\readme.txt"},
      {{{"a\\B\\c", false}, {"a\\b", false}}, "a\\B\\c and a\\b"},
      {{{"Docs", true}, {"other", false}, {"docs", false}}, "Docs and docs"},
      // Directories merge: nothing is lost.
      {{{"Lib\\a.h", false}, {"lib\\b.h", false}}, ""},
      {{{"Empty", true}, {"EMPTY\\x", false}}, ""},
      {{{"a.txt", false}, {"b.txt", false}, {"sub\\a.txt", false}}, ""},
      // Compared as Windows compares them in the code page: Ä and ä.
      {{{"\xC4.txt", false}, {"\xE4.txt", false}}, "\xC3\x84.txt and \xC3\xA4.txt"},
      {{{"\xC4", true}, {"\xE4\\x", false}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(caseCollision(c.entries, *tvcodepage::findCodePage(1252)), c.collision)
        << c.entries.front().name;
  }
}

TEST(StoredName, JoinsWithBackslashesAndRefusesWhatCannotBeStored) {
  struct Case {
    const char* encoded;  // already in code page 1252
    const char* stored;   // "" when refused
  };
  const Case cases[] = {
      {"a.txt", "a.txt"},
      {"dir/sub/f.dat", "dir\\sub\\f.dat"},
      {"with space/x", "with space\\x"},
      {"\xDC"
       "bersicht.txt",
       "\xDC"
       "bersicht.txt"},
      {"Gr\xF6\xDF"
       "en/Ma\xDF.txt",
       "Gr\xF6\xDF"
       "en\\Ma\xDF.txt"},
      {"\x80 euro", "\x80 euro"},  // defined in 1252
      {"back\\slash", ""},
      {"colon:name", ""},
      {"tab\tname", ""},
      {"del\x7F", ""},
      {"undefined\x81", ""},  // U+0081, a control character
      {"a//b", ""},
      {"../up", ""},
      {"./here", ""},
      {"what?", ""},
      {"NUL", ""},
      {"dir/com1.txt", ""},
      {"COM\xB9", ""},
      {"dir/lpt\xB3.log", ""},
      {"con .txt", ""},
      {"trailing./x", ""},
      {"COM\xB9", ""},  // COM¹: Windows opens it as a device too
      {"lpt\xB2.txt", ""},
      {"COM\xB9x", "COM\xB9x"},
      {"NULL", "NULL"},
      {"COM10", "COM10"},
      {".hidden", ".hidden"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(storedName(c.encoded, *tvcodepage::findCodePage(1252), &reason), c.stored)
        << c.encoded;
    // A refusal must give a reason and an accepted name must not: the reason is empty exactly when
    // the stored name is not.
    EXPECT_EQ(reason.empty(), *c.stored != 0) << c.encoded;
  }
}

TEST(DosDateTime, LocalTimeFieldsWithClampsOutsideTheFormat) {
  std::tm fields{};
  fields.tm_year = 1998 - 1900;
  // tm_mon counts from 0, so 10 is November.
  fields.tm_mon = 10;
  fields.tm_mday = 16;
  fields.tm_hour = 22;
  fields.tm_min = 3;
  fields.tm_sec = 5;  // odd seconds are stored halved, rounded down
  // -1 leaves daylight saving to mktime, so the fields are read as local time as they stand.
  fields.tm_isdst = -1;
  // The date is 18 << 9 | 11 << 5 | 16 = 0x2570, and the time is 22 << 11 | 3 << 5 | 5 / 2 =
  // 0xB062.
  EXPECT_EQ(dosDateTimeFromUnix(std::mktime(&fields)), 0x2570B062u);
  fields.tm_year = 1975 - 1900;
  // Only the year changes, yet the whole value, time included, clamps to midnight on 1 January
  // 1980.
  EXPECT_EQ(dosDateTimeFromUnix(std::mktime(&fields)), 0x00210000u);  // 1 January 1980
}

}  // namespace
}  // namespace tvpack
