// The generator program itself: the committed art is exactly what it makes now, and bad input
// is refused with one line and no file touched.
#include "Committed.h"
#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace vg::art::test {
namespace {

// Runs the generator as a separate process and judges it from outside, by its exit code, its
// printed text and the files it leaves. runGenerator hands a command line to the shell, so paths
// go through quoted first. Output goes into a TempDir, and the committed folders are only read.
// One test compares fresh output with the committed art by name and by byte; the others pass a
// wrong argument count, a bad source or a blocked folder and expect a refusal.
struct ToolRun {
    // Stays -1 when popen fails or the command does not exit normally, so it cannot be taken for
    // an expected code.
    int exitCode = -1;
    std::string output;  // standard output and error together
};

ToolRun runGenerator(const std::string& arguments) {
    // popen with "r" captures standard output alone, so 2>&1 sends the errors down the same pipe.
    // The arguments go to the shell as they stand.
    const std::string command = std::string("'") + VG_ART_TOOL + "' " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    // fgets returns at most 511 characters at a time, so a longer line arrives in pieces that the
    // append joins again.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    // pclose waits for the command and gives a wait status, not the exit code itself, hence the
    // macros on the next line.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Single quotes keep spaces and shell characters literal. This holds for paths that contain no
// single quote themselves.
std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Keyed by file name, so that two folders can be compared whatever their location. A folder that
// does not exist gives an empty map where directory_iterator would throw. Subfolders are not
// entered.
std::map<std::string, std::filesystem::path> filesIn(const std::filesystem::path& dir,
                                                     const std::string& extension) {
    std::map<std::string, std::filesystem::path> files;
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() == extension) {
                files[entry.path().filename().string()] = entry.path();
            }
        }
    }
    return files;
}

TEST(Generator, CommittedArtIsWhatTheSourcesMakeNow) {
    const TempDir out;
    const ToolRun run =
        runGenerator(quoted(sourcesDir()) + " " + quoted(out.path() / "res") + " " +
                     quoted(out.path() / "pictures") + " " + quoted(out.path() / "icons"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Success is silent. Standard error is part of the output, so a mere warning fails here too.
    EXPECT_EQ(run.output, "");

    const std::string fix = "; regenerate with: cmake --build --preset native --target "
                            "regenerate-art";
    // The first entry spells out std::pair so that the list's type can be deduced; the bare braces
    // after it convert to that type.
    for (const auto& [made, committed] : {std::pair{out.path() / "res", resDir()},
                                          {out.path() / "pictures", picturesDir()},
                                          {out.path() / "icons", iconsDir()}}) {
        const std::string extension = made.filename() == "res" ? ".bmp" : ".png";
        const auto madeFiles = filesIn(made, extension);
        const auto committedFiles = filesIn(committed, extension);
        std::set<std::string> madeNames, committedNames;
        for (const auto& [name, path] : madeFiles) {
            madeNames.insert(name);
        }
        for (const auto& [name, path] : committedFiles) {
            committedNames.insert(name);
        }
        // Comparing the name sets catches both a file that was never committed and a stale one
        // that is no longer made. The loop below can then skip names without a partner.
        EXPECT_EQ(madeNames, committedNames) << committed << fix;
        for (const auto& [name, path] : madeFiles) {
            if (committedFiles.contains(name)) {
                // EXPECT_TRUE on the comparison keeps a mismatch from printing the bytes of both
                // files.
                EXPECT_TRUE(readBytes(path) == readBytes(committedFiles.at(name)))
                    << committedFiles.at(name) << " differs from what art/sources make now" << fix;
            }
        }
    }
    // Fixed counts are needed besides the comparison, since two empty or missing folders would
    // agree with each other.
    EXPECT_EQ(filesIn(out.path() / "res", ".bmp").size(), 43u);
    // The contact sheet, the board and the five figures of the players' guide.
    EXPECT_EQ(filesIn(out.path() / "pictures", ".png").size(), 7u);
    // 192 and 512 pixels, and a maskable one.
    EXPECT_EQ(filesIn(out.path() / "icons", ".png").size(), 3u);
}

TEST(Generator, WrongArgumentCountPrintsUsage) {
    const ToolRun run = runGenerator("only-one");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, "usage: vellumgard-art <sources folder> <bitmap folder> <picture folder> "
                          "<icon folder>\n");
}

TEST(Generator, BadSourceIsNamedOnOneLineAndNothingIsWritten) {
    const TempDir dir;
    std::filesystem::copy(sourcesDir(), dir.path() / "sources");
    // Replaces one file in an otherwise complete copy. The grid row "kz" is the file's fourth line
    // and z its second character, which gives the ":4:" and "column 2" expected below.
    dir.write("sources/char3.txt", "scale 2\ncolour k 0 0 0\ngrid\nkz\n");
    const ToolRun run =
        runGenerator(quoted(dir.path() / "sources") + " " + quoted(dir.path() / "res") + " " +
                     quoted(dir.path() / "pics") + " " + quoted(dir.path() / "icons"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "vellumgard-art: " + (dir.path() / "sources" / "char3.txt").string() +
                              ":4: character 'z' in column 2 is not in the palette\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "res"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pics"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "icons"));
}

TEST(Generator, UnwritableOutputIsNamed) {
    const TempDir dir;
    // A plain file under the folder's name blocks its creation even for root, whom permission bits
    // would not stop.
    dir.write("res", "a file where the bitmap folder should be");
    const ToolRun run =
        runGenerator(quoted(sourcesDir()) + " " + quoted(dir.path() / "res") + " " +
                     quoted(dir.path() / "pics") + " " + quoted(dir.path() / "icons"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output,
                ::testing::StartsWith("vellumgard-art: " + (dir.path() / "res").string() +
                                      ": cannot make the folder"));
    // The prefix check leaves the end of the message open, so the newline count is what holds it
    // to one line.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1);
}

}  // namespace
}  // namespace vg::art::test
