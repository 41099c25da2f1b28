// docs/record-format.md's worked example, read from the document itself: its commands, their bits,
// the characters, the check's bytes and the record are what the game writes and reads.
#include "CommandCode.h"
#include "Record.h"
#include "StateDump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vg {
namespace {

std::string document() {
    std::ifstream in(std::string(VG_DOCS_DIR) + "/record-format.md", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of the fenced block whose opening fence names `info`.
std::string block(const std::string& doc, const std::string& info) {
    const std::string fence = "```" + info + "\n";
    const std::size_t begin = doc.find(fence);
    if (begin == std::string::npos) {
        ADD_FAILURE() << "no ```" << info << " block";
        return {};
    }
    const std::size_t from = begin + fence.size();
    return doc.substr(from, doc.find("```", from) - from);
}

std::string commandLine(const Command& command) {
    switch (command.kind) {
    case CommandKind::Left:
        return "left " + std::to_string(command.x) + " " + std::to_string(command.y);
    case CommandKind::Right:
        return "right " + std::to_string(command.x) + " " + std::to_string(command.y);
    case CommandKind::Exit:
        return "exit";
    }
    return {};
}

// `bits` filled up with zero bits to whole characters, as characters.
std::string characters(std::string bits) {
    bits.append((6 - bits.size() % 6) % 6, '0');
    std::string text;
    for (std::size_t i = 0; i < bits.size(); i += 6) {
        text.push_back(commandAlphabet[std::stoul(bits.substr(i, 6), nullptr, 2)]);
    }
    return text;
}

TEST(RecordFormatDocument, ItsWorkedExampleIsWhatTheGameWritesAndReads) {
    const std::string doc = document();
    ASSERT_FALSE(doc.empty());

    std::string text = block(doc, "record");
    ASSERT_FALSE(text.empty());
    text.pop_back();  // the line's end
    BattleState final;
    SilentView view;
    const RecordReading reading = readRecord(text, final, view);
    ASSERT_TRUE(reading.ok()) << text << ": " << reading.error;
    EXPECT_TRUE(reading.ended);
    EXPECT_EQ(recordText(reading.commands), text);

    // The table: | # | `command` | ... | `bits` |, each row's bits those of its command alone in
    // the state before it.
    const std::regex row(R"(^\| (\d+) \| `([a-z0-9 ]+)` \|.*\| `([01]+)` \|$)");
    std::vector<std::string> commands;
    std::string allBits;
    std::istringstream lines(doc);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, row)) {
            continue;
        }
        const std::size_t i = commands.size();
        EXPECT_EQ(match[1].str(), std::to_string(i + 1));
        commands.push_back(match[2].str());
        allBits += match[3].str();
        ASSERT_LT(i, reading.commands.size()) << line;
        BattleState before;
        replayCommands(before, view, std::span(reading.commands).first(i));
        CommandWriter alone;
        alone.write(before, reading.commands[i]);
        EXPECT_EQ(characters(match[3].str()), alone.finish()) << line;
    }
    std::vector<std::string> read;
    for (const Command& command : reading.commands) {
        read.push_back(commandLine(command));
    }
    EXPECT_EQ(commands, read);

    // The bits in groups of six, each beside its character, are the record's commands part.
    const std::string part =
        text.substr(text.rfind('~', text.rfind('~') - 1) + 1,
                    text.rfind('~') - text.rfind('~', text.rfind('~') - 1) - 1);
    EXPECT_EQ(characters(allBits), part);
    EXPECT_LT(part.size() * 6 - allBits.size(), 6u);
    std::istringstream sextets(block(doc, "sextets"));
    std::string groups;
    std::string shown;
    for (std::string bits, character; sextets >> bits >> character;) {
        EXPECT_EQ(bits.size(), 6u) << bits;
        groups += bits;
        shown += character;
        EXPECT_EQ(characters(bits), character);
    }
    EXPECT_EQ(shown, part);
    EXPECT_EQ(groups.substr(0, allBits.size()), allBits);
    EXPECT_EQ(groups.find('1', allBits.size()), std::string::npos);

    // The check's bytes: they end with the state dump after the last command, and their FNV-1a is
    // the record's check and the value the document gives.
    const std::string checked = block(doc, "checked");
    const std::string dump = stateDump(final);
    ASSERT_GE(checked.size(), dump.size());
    EXPECT_EQ(checked.substr(checked.size() - dump.size()), dump);
    const std::uint64_t check = fnv1a64(checked);
    EXPECT_EQ(check, recordCheck(reading.commands, final));
    EXPECT_EQ(std::stoull(text.substr(text.rfind('~') + 1), nullptr, 16), check);
    std::smatch said;
    const std::string after = doc.substr(doc.find("```checked"));
    ASSERT_TRUE(std::regex_search(after, said, std::regex("which is ([0-9a-f]{16})")));
    EXPECT_EQ(std::stoull(said[1].str(), nullptr, 16), check);
}

// The document's other examples: FNV-1a's first values and the format 1 record.
TEST(RecordFormatDocument, ItsOtherExamplesHold) {
    const std::string doc = document();
    EXPECT_NE(doc.find("\"\" gives cbf29ce484222325, \"a\" af63dc4c8601ec8c"), std::string::npos);
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    const std::string formatOne = "1~1.0.0~2~Dw~4b1abe02f1263cf2";
    EXPECT_NE(doc.find("`" + formatOne + "`"), std::string::npos);
    const RecordReading reading = readRecord(formatOne);
    ASSERT_TRUE(reading.ok()) << reading.error;
    EXPECT_EQ(reading.commands,
              (std::vector<Command>{Command{CommandKind::Left, 0, 9}, Command{CommandKind::Exit}}));
}

}  // namespace
}  // namespace vg
