// load_by_name: loads each DLL named on the command line by its name alone,
// with Windows' default search (the program's own folder first), and prints
// one line per name: "NAME loaded" or "NAME not loaded". The end-to-end
// scenario runs it beside planted DLLs to show that they do run when a
// program searches its own folder.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::printf("%s %s\n", argv[i], LoadLibraryA(argv[i]) != nullptr ? "loaded" : "not loaded");
  }
  return 0;
}
