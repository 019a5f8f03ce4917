// The program's file and the current directory.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "win32_kernel.h"

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0 || (module && module != GetModuleHandleA(nullptr))) return 0;
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return 0;
    // A path that does not fit is cut to size - 1 characters and the result is size.
    DWORD copied = static_cast<DWORD>(n) < size ? static_cast<DWORD>(n) : size - 1;
    std::memcpy(buffer, path, copied);
    buffer[copied] = '\0';
    return static_cast<DWORD>(n) < size ? copied : size;
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    return path && chdir(path) == 0 ? TRUE : FALSE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    char path[PATH_MAX];
    if (!getcwd(path, sizeof path)) return 0;
    DWORD length = static_cast<DWORD>(std::strlen(path));
    if (!buffer || size <= length) return length + 1;
    std::memcpy(buffer, path, length + 1);
    return length;
}
