// The running program's own file, held from start-up; see platform.h. The
// handle is opened without FILE_SHARE_WRITE and FILE_SHARE_DELETE: Windows
// then refuses every open that would write the file, delete it or rename it
// (a rename needs delete access), for as long as the process runs.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstring>

#include "platform/failure_note.h"
#include "platform/platform.h"

namespace {

HANDLE heldImage = INVALID_HANDLE_VALUE;

// The PE headers of an image as the loader maps them: the first page of the
// file, with the optional header's ImageBase possibly moved.
const IMAGE_NT_HEADERS* ntHeadersOf(const uint8_t* image) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 || dos->e_lfanew > 2048) {
    return nullptr;
  }
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  return nt->Signature == IMAGE_NT_SIGNATURE ? nt : nullptr;
}

// The fields that tell one build of the program from another, and its
// section table: equal in the file and in the loaded module of the same image.
bool sameImage(const IMAGE_NT_HEADERS* file, const IMAGE_NT_HEADERS* loaded) {
  const WORD sections = loaded->FileHeader.NumberOfSections;
  if (file->FileHeader.TimeDateStamp != loaded->FileHeader.TimeDateStamp ||
      file->FileHeader.NumberOfSections != sections ||
      file->OptionalHeader.SizeOfImage != loaded->OptionalHeader.SizeOfImage ||
      file->OptionalHeader.AddressOfEntryPoint != loaded->OptionalHeader.AddressOfEntryPoint ||
      file->OptionalHeader.CheckSum != loaded->OptionalHeader.CheckSum) {
    return false;
  }
  return std::memcmp(IMAGE_FIRST_SECTION(file), IMAGE_FIRST_SECTION(loaded),
                     sections * sizeof(IMAGE_SECTION_HEADER)) == 0;
}

// True when the file's first page holds the loaded module's headers.
bool isTheLoadedImage(HANDLE file, const void* loadedModule) {
  static uint8_t page[4096];
  DWORD read = 0;
  if (!ReadFile(file, page, sizeof page, &read, nullptr) || read < 1024) return false;
  const IMAGE_NT_HEADERS* fileHeaders = ntHeadersOf(page);
  const IMAGE_NT_HEADERS* loaded = ntHeadersOf(static_cast<const uint8_t*>(loadedModule));
  if (fileHeaders == nullptr || loaded == nullptr) return false;
  const size_t tableEnd = reinterpret_cast<const uint8_t*>(IMAGE_FIRST_SECTION(fileHeaders)) -
                          page + loaded->FileHeader.NumberOfSections * sizeof(IMAGE_SECTION_HEADER);
  return tableEnd <= read && sameImage(fileHeaders, loaded);
}

}  // namespace

bool platformHoldOwnImage(const void* loadedModule) {
  char path[MAX_PATH];
  const DWORD length =
      GetModuleFileNameA(static_cast<HMODULE>(const_cast<void*>(loadedModule)), path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    noteFailure();
    return false;
  }
  if (!isTheLoadedImage(file, loadedModule)) {
    CloseHandle(file);
    return false;
  }
  heldImage = file;
  return true;
}

FILE* platformOpenOwnImage() {
  HANDLE own;
  if (heldImage == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), heldImage, GetCurrentProcess(), &own, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  // A duplicate shares the file position: back to the start.
  SetFilePointer(own, 0, nullptr, FILE_BEGIN);
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(own), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(own);
    return nullptr;
  }
  FILE* stream = _fdopen(descriptor, "rb");
  if (stream == nullptr) _close(descriptor);
  return stream;
}
