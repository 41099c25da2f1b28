// The game's identity as Windows reads it from vellumgard.exe itself: the version information
// and the manifest it was built with, and the version of project() in CMake. The file is opened
// as data (as Explorer does), so the game does not run. The tests carry the game's manifest too,
// and check here that the system applied it to them, so that every message box the Windows tests
// catch is one drawn under the game's activation context.
#include "ExeIdentity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace vg::release::test {
namespace {

using ::testing::HasSubstr;

const std::wstring gameExe = L"" VG_GAME_EXE;
const FourPartVersion projectVersion{VG_PROJECT_VERSION_MAJOR, VG_PROJECT_VERSION_MINOR,
                                     VG_PROJECT_VERSION_PATCH, 0};
const std::string projectVersionText = VG_PROJECT_VERSION;

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The manifest with every run of white space made one blank, so that the checks below do not
// depend on how its attributes are laid out over lines.
std::string flattened(const std::string& text) {
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

TEST(GameIdentity, VersionInformationIsTheProjectVersion) {
    const std::optional<VersionInfo> info = readVersionInfo(gameExe);
    ASSERT_TRUE(info) << "vellumgard.exe carries no version information";
    EXPECT_EQ(toString(info->fileVersion), toString(projectVersion));
    EXPECT_EQ(toString(info->productVersion), toString(projectVersion));
    EXPECT_EQ(info->fileType, static_cast<std::uint32_t>(VFT_APP));
    EXPECT_EQ(info->fileFlags, 0u) << "marked as a debug, pre-release or patched build";

    const std::map<std::string, std::string> expected{
        {"ProductName", "Vellumgard"},
        {"FileDescription", "Vellumgard"},
        {"FileVersion", projectVersionText},
        {"ProductVersion", projectVersionText},
        {"InternalName", "vellumgard"},
        {"OriginalFilename", "vellumgard.exe"},
        {"LegalCopyright", "Copyright (c) 2026 the Vellumgard developers. MIT License."},
    };
    EXPECT_EQ(info->strings, expected);
}

// What release-check verify holds a packaged game to.
TEST(GameIdentity, TheReleaseCheckAcceptsTheGameAtTheProjectVersionOnly) {
    EXPECT_THAT(identityProblems(gameExe, projectVersionText), ::testing::IsEmpty());

    // Every field that carries the version names itself when it is not the version asked for.
    const std::string other = std::to_string(VG_PROJECT_VERSION_MAJOR) + "." +
                              std::to_string(VG_PROJECT_VERSION_MINOR) + "." +
                              std::to_string(VG_PROJECT_VERSION_PATCH + 1);
    const std::string is = "\"" + projectVersionText;
    EXPECT_THAT(identityProblems(gameExe, other),
                ::testing::UnorderedElementsAre(
                    "FixedFileVersion is " + is + ".0\", not \"" + other + ".0\"",
                    "FixedProductVersion is " + is + ".0\", not \"" + other + ".0\"",
                    "FileVersion is " + is + "\", not \"" + other + "\"",
                    "ProductVersion is " + is + "\", not \"" + other + "\"",
                    "the manifest's assembly version is " + is + ".0\", not \"" + other + ".0\""));

    const std::vector<std::string> plain = identityProblems(L"" VG_PLAIN_EXE, projectVersionText);
    EXPECT_THAT(plain, ::testing::ElementsAre("carries no version information",
                                              "carries no manifest resource (RT_MANIFEST, id 1)"));
}

TEST(GameIdentity, ManifestIsTheConfiguredOneWithItsSettings) {
    const std::optional<std::string> manifest = readManifest(gameExe);
    ASSERT_TRUE(manifest) << "vellumgard.exe has no RT_MANIFEST resource with id 1";
    EXPECT_EQ(*manifest, readFile(VG_MANIFEST_FILE));

    const std::string flat = flattened(*manifest);
    const std::string settings[] = {
        "<assemblyIdentity type=\"win32\" name=\"Vellumgard.Game\" version=\"" +
            toString(projectVersion) + "\"",
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
        "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",  // Vista
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // 7
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // 8
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // 8.1
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
        "<dpiAware "
        "xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">false</dpiAware>",
    };
    for (const std::string& setting : settings) {
        EXPECT_THAT(flat, HasSubstr(setting));
    }
}

TEST(GameIdentity, TestsRunUnderTheGamesManifestWithCommonControls6) {
    const std::optional<std::string> own = readManifest(GetModuleHandleW(nullptr));
    ASSERT_TRUE(own) << "this test program carries no manifest";
    EXPECT_EQ(*own, readManifest(gameExe).value_or(""));

    // The process's activation context, made from the manifest at start, redirects comctl32 to
    // the Common Controls 6 assembly.
    ACTCTX_SECTION_KEYED_DATA data{};
    data.cbSize = sizeof data;
    EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                         L"comctl32.dll", &data))
        << "the system did not apply the manifest's Common Controls 6 dependency";
}

TEST(GameIdentity, AProgramWithoutTheResourcesHasNeither) {
    const std::wstring plain = L"" VG_PLAIN_EXE;
    EXPECT_FALSE(readVersionInfo(plain));
    EXPECT_FALSE(readManifest(plain));
    EXPECT_FALSE(readManifest(std::wstring(L"" VG_PLAIN_EXE) + L".missing"));
}

}  // namespace
}  // namespace vg::release::test
