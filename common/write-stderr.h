#pragma once

#include <windows.h>

#include <cstring>

// Writes straight to the process's standard error handle: no C runtime stream
// (and no printf machinery) is needed for a last report before the process ends.
inline void WriteStderr(const char* text) {
  DWORD written;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}
