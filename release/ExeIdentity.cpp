/*
 * Reads the version information and the manifest out of an executable and compares them with what
 * a given version should carry. identityProblems calls both readers on the path and collects a
 * line of text for each mismatch, so an empty list means a match. The readers copy what they find
 * into strings and numbers before the buffer or module behind it goes away. A missing resource
 * comes back as an empty optional, which identityProblems reports as a problem of its own.
 */
#include "ExeIdentity.h"

#include <cctype>
#include <vector>

namespace vg::release {

namespace {

// The first call measures and the second converts. With an explicit length no terminator is
// written, so the result holds just the converted text.
std::string narrow(const wchar_t* text, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

// A length of -1 makes the conversion include the terminating zero: "FileVersion" gives a size of
// 12, and pop_back brings it down to 11 characters.
std::wstring widen(const char* text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), size);
    result.pop_back();
    return result;
}

// Each DWORD packs two parts, the more significant in its high word: 0x00010002 and 0x00030000
// give 1.2.3.0.
FourPartVersion fromWords(DWORD high, DWORD low) {
    return {HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low)};
}

}  // namespace

std::string toString(const FourPartVersion& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch) +
           "." + std::to_string(v.build);
}

std::optional<VersionInfo> readVersionInfo(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) {
        return std::nullopt;
    }

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // On success fixed points into block, so block must stay alive and unchanged while it is read.
    // The length is tested before the signature is touched.
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
        length < sizeof *fixed || fixed->dwSignature != VS_FFI_SIGNATURE) {
        return std::nullopt;
    }
    VersionInfo info;
    info.fileVersion = fromWords(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    info.productVersion = fromWords(fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    // A flag bit counts only where the file's mask declares it valid.
    info.fileFlags = fixed->dwFileFlags & fixed->dwFileFlagsMask;
    info.fileType = fixed->dwFileType;

    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof *translations) {
        return info;  // numbers only, no strings
    }
    wchar_t prefix[40];
    // The string table's name is language and code page as four hex digits each, zero-padded:
    // 0x0409 and 0x04b0 give "\StringFileInfo\040904b0\". That is 25 characters, which fits the
    // buffer with its terminator.
    wsprintfW(prefix, L"\\StringFileInfo\\%04x%04x\\", translations->language,
              translations->codePage);
    for (const char* name : versionStringNames) {
        const std::wstring key = prefix + widen(name);
        wchar_t* value = nullptr;
        if (VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) &&
            length > 0) {
            // The length counts the terminating zero, which is not part of the value.
            const int characters = static_cast<int>(length) - (value[length - 1] == L'\0' ? 1 : 0);
            info.strings[name] = narrow(value, characters);
        }
    }
    return info;
}

std::optional<std::string> readManifest(HMODULE module) {
    HRSRC resource = FindResourceW(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    if (resource == nullptr) {
        return std::nullopt;
    }
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return std::nullopt;
    }
    // The resource's size sets the length, since its bytes need not end in a zero.
    return std::string(static_cast<const char*>(bytes), SizeofResource(module, resource));
}

std::optional<std::string> readManifest(const std::wstring& path) {
    HMODULE file = LoadLibraryExW(path.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (file == nullptr) {
        return std::nullopt;
    }
    // The manifest must be copied out before FreeLibrary, which invalidates the resource's memory.
    std::optional<std::string> manifest = readManifest(file);
    FreeLibrary(file);
    return manifest;
}

namespace {

// The version attribute of the manifest's first assemblyIdentity, the program's own (those of its
// dependencies come after it), or "" when there is none.
std::string ownAssemblyVersion(const std::string& manifest) {
    const std::size_t start = manifest.find("<assemblyIdentity");
    // When start is npos this search also yields npos, so both results can be tested together
    // afterwards.
    const std::size_t end = manifest.find('>', start);
    if (start == std::string::npos || end == std::string::npos) {
        return "";
    }
    const std::string element = manifest.substr(start, end - start);
    const std::string attribute = "version=\"";
    // The attribute itself, not one whose name merely ends in "version".
    std::size_t at = element.find(attribute);
    // The element begins with "<assemblyIdentity", so a match is never at position 0 and
    // element[at - 1] is always within it.
    while (at != std::string::npos &&
           std::isspace(static_cast<unsigned char>(element[at - 1])) == 0) {
        at = element.find(attribute, at + 1);
    }
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t value = at + attribute.size();
    // Without a closing quote the count becomes very large, and substr then stops at the end of
    // the element.
    return element.substr(value, element.find('"', value) - value);
}

void expectEqual(std::vector<std::string>& problems, const std::string& field,
                 const std::string& actual, const std::string& expected) {
    if (actual != expected) {
        problems.push_back(field + " is \"" + actual + "\", not \"" + expected + "\"");
    }
}

}  // namespace

std::vector<std::string> identityProblems(const std::wstring& path, const std::string& version) {
    std::vector<std::string> problems;
    const std::optional<VersionInfo> info = readVersionInfo(path);
    if (!info) {
        problems.push_back("carries no version information");
    } else {
        // A string the file lacks reads as "", so it is reported as a mismatch like a wrong value.
        const auto text = [&](const char* name) {
            const auto found = info->strings.find(name);
            return found == info->strings.end() ? std::string() : found->second;
        };
        expectEqual(problems, "FixedFileVersion", toString(info->fileVersion), version + ".0");
        expectEqual(problems, "FixedProductVersion", toString(info->productVersion),
                    version + ".0");
        expectEqual(problems, "FileVersion", text("FileVersion"), version);
        expectEqual(problems, "ProductVersion", text("ProductVersion"), version);
        expectEqual(problems, "ProductName", text("ProductName"), "Vellumgard");
        expectEqual(problems, "OriginalFilename", text("OriginalFilename"), "vellumgard.exe");
    }
    // The manifest is checked even when the version information is missing, so one run can report
    // both.
    const std::optional<std::string> manifest = readManifest(path);
    if (!manifest) {
        problems.push_back("carries no manifest resource (RT_MANIFEST, id 1)");
    } else {
        expectEqual(problems, "the manifest's assembly version", ownAssemblyVersion(*manifest),
                    version + ".0");
    }
    return problems;
}

}  // namespace vg::release
