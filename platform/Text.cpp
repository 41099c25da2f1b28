/*
 * Converts UTF-8 to UTF-16 in two calls, one to measure and one to write.
 */
#include "Text.h"

#include <windows.h>

namespace platform {

std::wstring widen(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    // 1 is the terminator alone, 0 a failure.
    if (length <= 1) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.pop_back();  // the terminator MultiByteToWideChar wrote
    return wide;
}

}  // namespace platform
