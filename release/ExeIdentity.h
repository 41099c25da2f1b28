// What a Windows executable says about itself: its version information (the VERSIONINFO
// resource, as Explorer's Properties shows it) and its application manifest (the RT_MANIFEST
// resource the system reads when it starts the process). Read from the file, without running it.
#pragma once

#include <windows.h>

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vg::release {

struct FourPartVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t patch = 0;
    std::uint16_t build = 0;

    friend auto operator<=>(const FourPartVersion&, const FourPartVersion&) = default;
};

std::string toString(const FourPartVersion& version);  // "1.0.0.0"

struct VersionInfo {
    FourPartVersion fileVersion;  // the fixed, numeric part
    FourPartVersion productVersion;
    std::uint32_t fileFlags = 0;  // VS_FF_..., already masked with the file's flag mask
    std::uint32_t fileType = 0;   // VFT_APP for a program
    std::map<std::string, std::string> strings;  // ProductName, FileVersion, ... as UTF-8
};

// The string values looked up in the first language of the version information.
inline constexpr const char* versionStringNames[] = {
    "ProductName",  "FileDescription",  "FileVersion",    "ProductVersion",
    "InternalName", "OriginalFilename", "LegalCopyright", "CompanyName",
};

// Nothing when the file cannot be read or carries no version information.
std::optional<VersionInfo> readVersionInfo(const std::wstring& path);

// The bytes of the manifest resource (type RT_MANIFEST, id CREATEPROCESS_MANIFEST_RESOURCE_ID)
// of a loaded module, or of a file opened as data only. Nothing when there is none.
std::optional<std::string> readManifest(HMODULE module);
std::optional<std::string> readManifest(const std::wstring& path);

// What a release holds the game's executable to, for the project's version `version`
// ("MAJOR.MINOR.PATCH"): both version numbers VERSION.0 and both version strings VERSION, the
// product name Vellumgard, the original file name vellumgard.exe, and a manifest whose own assembly
// version is VERSION.0. Returns one line for each field that is not so, naming the field, what it
// holds and what it should hold; none when the file is all it should be.
std::vector<std::string> identityProblems(const std::wstring& path, const std::string& version);

}  // namespace vg::release
