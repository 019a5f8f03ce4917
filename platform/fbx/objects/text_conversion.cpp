// UTF-8 checked byte by byte: shortest forms only, no surrogates, nothing past U+10FFFF.
#include "objects/text_conversion.h"

#include <cstring>
#include <string>

#include "objects/fbx_string.h"

namespace {

// The length of the valid UTF-8 sequence at `s`, 0 when there is none.
size_t valid_sequence(const unsigned char* s) {
    const unsigned char c = s[0];
    if (c < 0x80) return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;  // no overlong forms
        if (c == 0xED) high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (s[1] < low || s[1] > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (s[i] < 0x80 || s[i] > 0xBF) return 0; // a NUL ends the check here too
    return length;
}

void copy_checked(const char* in, char*& out) {
    out = nullptr;
    if (!in) return;
    std::string text;
    const auto* s = reinterpret_cast<const unsigned char*>(in);
    while (*s) {
        const size_t n = valid_sequence(s);
        if (n == 0) {
            text += "\xEF\xBF\xBD";
            ++s;
        } else {
            text.append(reinterpret_cast<const char*>(s), n);
            s += n;
        }
    }
    out = static_cast<char*>(FbxMalloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
}

} // namespace

void FbxAnsiToUTF8(const char* in, char*& out, const char*) {
    copy_checked(in, out);
}

void FbxUTF8ToAnsi(const char* in, char*& out, const char*) {
    copy_checked(in, out);
}
