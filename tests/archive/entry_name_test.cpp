// Which stored names stay inside the target directory and name there what
// they say.
#include "archive/entry_name.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryName, PlainRelativeNamesAreSafe) {
  for (const char* name : {"README.TXT", "DOC\\MANUAL.TXT", "A\\B\\C", "A/B", "..X", "A\\.X\\B"}) {
    EXPECT_TRUE(entryNameIsSafe(name)) << name;
  }
}

TEST(EntryName, NamesThatLeaveTheTargetOrNameADriveAreRefused) {
  for (const char* name :
       {"", "C:\\WINDOWS\\X.DLL", "C:X.DLL", "FILE:STREAM", "\\X", "/X", "\\\\SERVER\\SHARE\\X",
        "A\\\\B", "A\\", "..", "..\\X", "A\\..\\..\\X", "A/../X", "A\\.."}) {
    EXPECT_FALSE(entryNameIsSafe(name)) << name;
  }
}

TEST(EntryName, DeviceNamesAndNamesEndingInADotOrABlankAreRefused) {
  // A device before the first dot, blanks before the dot ignored, any case, in
  // any component; a dot or a blank at a component's end, which Windows drops.
  for (const char* name : {"NUL", "AUX", "COM1", "nul.txt", "sub\\NUL", "AUX ", "NUL.", "CONIN$",
                           "lpt9.x", "CON.d", "con .txt", "PRN", "CONOUT$.LOG", "Com5\\X",
                           "A\\lPt1", "X.", "X ", "DIR.\\X", ".\\X", "A\\...\\B", "X..",
                           // superscript digits in code page 1252, which Windows takes as 1, 2, 3
                           "COM\xB9", "com\xB2.txt", "LPT\xB3", "sub\\lpt\xB9.log", "Com\xB3 .x"}) {
    EXPECT_FALSE(entryNameIsSafe(name)) << '"' << name << '"';
  }
}

TEST(EntryName, NamesThatOnlyResembleDevicesAreSafe) {
  for (const char* name :
       {"NULL", "COM10", "COM0", "a.b.c", "AUXILIARY", ".hidden", "LPT", "CONIN", "NUL_", " NUL",
        "XNUL.TXT", "DOC\\CONFIG.SYS", "A.NUL", "COM\xB4", "LPT\xBC", "COM\xB9\xB9", "CON\xB9"}) {
    EXPECT_TRUE(entryNameIsSafe(name)) << '"' << name << '"';
  }
}

}  // namespace
