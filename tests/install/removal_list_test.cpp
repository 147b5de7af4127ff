// The removal list: what is written reads back item by item, and any damage,
// another target or a name that could lead elsewhere makes it no list at all.
#include "install/removal_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The trailing backslash is part of the target; the case for "C:\Program Files\Tarni" shows that a
// target matching only the start of it is rejected.
constexpr char Target[] = "C:\\Program Files\\Tarnivole\\";

// Copies exactly length bytes of the list's text, so the comparisons below see the list's bytes as
// written.
std::string textOf(const RemovalList& list) {
  return std::string(list.text, list.length);
}

// A finished list with two files (one with the older sum) and two folders.
std::string sampleList(const char* fileName = "DOCS\\FAQ.TXT") {
  // The text is copied out before freeRemovalList, so the returned string outlives the list's
  // buffer.
  RemovalList list;
  startRemovalList(&list, Target);
  listFolder(&list, "DOCS");
  listFile(&list, fileName, 0x1234, 0x89ABCDEF, false);
  listFile(&list, "OLD.TXT", 16, 0xBEEF, true);
  listFolder(&list, "DOCS\\EN");
  // DOCS is listed a second time here, yet the read-back below holds only four items.
  listFolder(&list, "DOCS");  // listed once
  EXPECT_TRUE(finishRemovalList(&list));
  std::string text = textOf(list);
  freeRemovalList(&list);
  return text;
}

// Turns each item into one line: the kind letter, then size and checksum in decimal, then the
// name. For example, 0x1234 becomes 4660 and 0x89ABCDEF becomes 2309737967.
void collect(void* state, const ListedItem& item) {
  std::string& lines = *static_cast<std::string*>(state);
  lines += static_cast<char>(item.kind) + std::string(" ") + std::to_string(item.size) + " " +
           std::to_string(item.checksum) + " " + item.name + "\n";
}

std::string itemsOf(const std::string& text, const char* target = Target) {
  std::string items;
  // Any rejected list gives "not a list", so whatever the callback gathered is discarded.
  return readRemovalList(text.data(), text.size(), target, collect, &items) ? items : "not a list";
}

TEST(RemovalList, WrittenListReadsBackInOrderWithItsChecksumLine) {
  const std::string text = sampleList();
  // The first line ends in "\r\n", so cutting after the '\n' keeps both bytes.
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), std::string("TVREMOVE 1 ") + Target + "\r\n");
  EXPECT_NE(text.find("\r\nC 00001234 89ABCDEF DOCS\\FAQ.TXT\r\n"), std::string::npos);
  // The checksum line is the last 12 bytes and begins with "Z ".
  EXPECT_EQ(text.compare(text.size() - 12, 2, "Z "), 0);
  EXPECT_EQ(itemsOf(text),
            "D 0 0 DOCS\n"
            "C 4660 2309737967 DOCS\\FAQ.TXT\n"
            "S 16 48879 OLD.TXT\n"
            "D 0 0 DOCS\\EN\n");
  // The target is compared as the file system compares names.
  EXPECT_EQ(itemsOf(text, "c:\\PROGRAM files\\tarnivole\\"), itemsOf(text));
}

std::string withByte(std::string text, size_t at, char byte) {
  text[at] = byte;
  return text;
}

TEST(RemovalList, DamagedCutOrForeignListIsNoList) {
  const std::string good = sampleList();
  const struct {
    const char* what;
    std::string text;
    const char* target;
  } cases[] = {
      {"one byte changed", withByte(good, good.find("FAQ"), 'G'), Target},
      {"checksum line changed", withByte(good, good.size() - 3, good[good.size() - 3] ^ 1), Target},
      {"last byte cut", good.substr(0, good.size() - 1), Target},
      {"checksum line cut", good.substr(0, good.size() - 12), Target},
      {"empty", "", Target},
      {"another target", good, "C:\\Program Files\\Other\\"},
      {"a target that only starts the same", good, "C:\\Program Files\\Tarni"},
  };
  for (const auto& c : cases) {
    // "untouched" proves the reader calls back nothing for a list it rejects.
    std::string items = "untouched";
    EXPECT_FALSE(readRemovalList(c.text.data(), c.text.size(), c.target, collect, &items))
        << c.what;
    EXPECT_EQ(items, "untouched") << c.what;
  }
}

TEST(RemovalList, ListNamingAnUnsafeNameIsNoListEvenWithAGoodChecksum) {
  // Each name still passes through sampleList, where finishRemovalList succeeds with a valid
  // checksum. These names climb out of the folder, are absolute or rooted, hold an empty
  // component, use a device name, end in a dot or contain a line break.
  for (const char* name : {"..\\WINDOWS\\WIN.INI", "C:\\AUTOEXEC.BAT", "\\ROOT.TXT", "A\\\\B",
                           "NUL.TXT", "DIR\\CON", "TRAILING.", "LINE\nBREAK"}) {
    EXPECT_EQ(itemsOf(sampleList(name)), "not a list") << name;
  }
}

}  // namespace
