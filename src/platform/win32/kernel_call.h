// Calls of kernel32 and ntdll that not every Windows has, looked up when they
// are needed so that the program still starts where they are missing (and
// imports nothing from ntdll, which the Windows 95 family lacks). The caller
// handles a null result with a path of its own.
#pragma once

#include <windows.h>

template <typename Call>
Call systemCall(const char* module, const char* name) {
  const HMODULE loaded = GetModuleHandleA(module);
  if (loaded == nullptr) return nullptr;
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(loaded, name)));
}

template <typename Call>
Call kernelCall(const char* name) {
  return systemCall<Call>("kernel32.dll", name);
}

template <typename Call>
Call ntdllCall(const char* name) {
  return systemCall<Call>("ntdll.dll", name);
}
