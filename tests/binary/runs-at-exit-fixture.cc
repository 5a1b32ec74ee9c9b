// Test-only, never linked into a deliverable: what check-own-objects.py must
// find, one case a line, each a way for code of a library's own to run at
// exit, at thread exit or at unload.

#include <windows.h>

#include <cstdlib>
#include <string>

// Declared dllimport, so that the call refers to __imp___cxa_atexit.
extern "C" __declspec(dllimport) int __cxa_atexit(void (*)(void*), void*, void*);

// What the cases register.
void Nothing() {}
void NothingWith(void*) {}
int NothingDone() { return 0; }
void NTAPI TlsCallback(PVOID, DWORD, PVOID) {}

// The cases.
const std::string& LocalStaticString() { static const std::string text(40, 'x'); return text; }
int CallAtexit() { return std::atexit(Nothing); }
bool CallOnexit() { return _onexit(NothingDone) != nullptr; }
int CallCxaAtexit() { return __cxa_atexit(NothingWith, nullptr, nullptr); }
std::string& ThreadLocalString() { thread_local std::string text; return text; }
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
extern "C" BOOL WINAPI DllEntryPoint(HINSTANCE, DWORD, LPVOID) { return TRUE; }
__attribute__((used, section(".CRT$XLB"))) PIMAGE_TLS_CALLBACK tls_callback = TlsCallback;
__attribute__((used, section(".tls"))) int tls_data = 1;
