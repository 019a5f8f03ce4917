// Conversions between the system code page and UTF-8. The system code page is UTF-8 here:
// both copy, with every byte that does not belong to valid UTF-8 replaced by U+FFFD.
#pragma once

// `out` receives a new string from FbxMalloc, which the caller frees with FbxFree; null
// for a null input. `locale` is not used.
void FbxAnsiToUTF8(const char* in, char*& out, const char* locale = nullptr);
void FbxUTF8ToAnsi(const char* in, char*& out, const char* locale = nullptr);
