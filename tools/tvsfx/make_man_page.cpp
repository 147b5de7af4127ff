// make_man_page TAIL OUT: writes the manual page tvsfx.1 to OUT, the sections
// written by hand taken from the roff file TAIL. Runs during the build.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "man_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_man_page TAIL OUT\n");
    return 64;
  }
  std::ifstream tailFile(argv[1]);
  std::stringstream tail;
  tail << tailFile.rdbuf();
  std::ofstream out(argv[2]);
  out << manPage(tail.str());
  out.close();
  if (!tailFile || !out) {
    std::fprintf(stderr, "make_man_page: cannot read %s or write %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
