// Calls of kernel32 that not every Windows has, looked up when they are needed
// so that the program still starts where they are missing. The caller handles
// a null result with a path of its own.
#pragma once

#include <windows.h>

template <typename Call>
Call kernelCall(const char* name) {
  return reinterpret_cast<Call>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}
