// The game's texts are narrow (UTF-8, in practice ASCII); the window system takes UTF-16.
#pragma once

#include <string>

namespace platform {

std::wstring widen(const char* text);

}  // namespace platform
