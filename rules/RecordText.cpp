/*
 * Splits a record's text into its five parts and joins parts into a text. readFields works from
 * the whole to the detail, first the characters, then the format, the number of parts, the version
 * or rules, the count, the commands' alphabet and the check, and returns a sentence at the first
 * problem. Decoding the commands needs a battle state, so it is left to readRecord, which words
 * its own failures with the functions in `sentence`. fieldsHead serves both the written text and
 * the text recordCheck hashes, which keeps the two alike.
 */
#include "RecordText.h"

#include "CommandCode.h"
#include "Record.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace vg {

namespace {

constexpr char separator = '~';
constexpr std::size_t partCount = 5;
constexpr std::size_t checkDigits = 16;

// Pads with zeros to the 16 digits readFields insists on, so 0x246d90c81275cd becomes
// 00246d90c81275cd. The array's extra place holds the terminator, which the returned string leaves
// out.
std::string checkText(std::uint64_t check) {
    char digits[checkDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(check));
    return std::string(digits, checkDigits);
}

bool urlSafe(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

// A part of the record as a sentence quotes it: in quotes, and cut where it is too long to read.
std::string quoted(std::string_view part) {
    constexpr std::size_t longest = 20;
    std::string text = "'";
    // A part of 25 characters shows its first 20 and then the dots; one of exactly 20 is shown
    // whole.
    text.append(part.substr(0, longest));
    text.append(part.size() > longest ? "...'" : "'");
    return text;
}

// A character that is not URL-safe, named so that any byte can be shown.
std::string characterName(char c) {
    if (c == ' ') {
        return "a space";
    }
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned, they fail the second.
    if (c > ' ' && c < 0x7f) {
        return std::string("'") + c + "'";
    }
    char code[16];
    // Goes through unsigned char first: a negative char widened directly would print byte 0xE9 as
    // 0xFFFFFFE9.
    std::snprintf(code, sizeof code, "byte 0x%02X",
                  static_cast<unsigned>(static_cast<unsigned char>(c)));
    return code;
}

// The empty text needs its own test, since a search in it finds no wrong character either. Callers
// rely on this when they look at front().
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Indexes start at 0 and the sentences count from 1, so index 0 reads "command 1".
std::string commandNumber(std::uint64_t index) {
    return "command " + std::to_string(index + 1);
}

}  // namespace

std::string readFields(std::string_view text, RecordFields& fields) {
    if (text.empty()) {
        return "The record is empty.";
    }
    // Runs over the whole text before anything is split, so the parts that later sentences quote
    // hold printable characters only.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!urlSafe(text[i])) {
            return "The record holds " + characterName(text[i]) + " at character " +
                   std::to_string(i + 1) +
                   ", and a record is made of letters, digits, '-', '_', '.' and '~' only.";
        }
    }

    // The format comes first and alone decides how the rest is read.
    const std::string_view formatText = text.substr(0, text.find(separator));
    // Without any separator the whole text counts as the format: "2" alone passes here and fails
    // later for having one part.
    if (!allDigits(formatText)) {
        return "The record does not begin with its format number.";
    }
    int format = 0;
    // Compared as text, not as a number, so "02" does not pass for 2 and a format of any length
    // cannot overflow.
    if (formatText == "1") {
        format = 1;
    } else if (formatText == std::to_string(recordFormat)) {
        format = recordFormat;
    } else if (formatText.front() == '0') {
        return "The record is of format " + quoted(formatText) +
               ", which no version of Vellumgard writes.";
    } else {
        // With recordFormat at 2, a number that gets here is neither 1 nor 2 and has no leading
        // zero, so it is a higher one.
        constexpr std::size_t longest = 20;
        return "This record was written by a later version of Vellumgard (format " +
               std::string(formatText.substr(0, longest)) +
               (formatText.size() > longest ? "..." : "") + "); this one reads formats 1 and " +
               std::to_string(recordFormat) + ".";
    }

    std::array<std::string_view, partCount> parts;
    std::size_t count = 0;
    for (std::size_t start = 0;; ++count) {
        const std::size_t end = text.find(separator, start);
        // Parts beyond the fifth are counted but not stored, which keeps the array in bounds and
        // lets the sentence give the real number. Empty parts count too: "2~1~0~~" has five.
        if (count < partCount) {
            parts[count] = text.substr(start, end == std::string_view::npos ? end : end - start);
        }
        if (end == std::string_view::npos) {
            // The last part has no separator after it, and the break skips the loop's own
            // increment, so it is counted here.
            ++count;
            break;
        }
        start = end + 1;
    }
    if (count != partCount) {
        return "The record has " + std::to_string(count) +
               " parts separated by '~' instead of 5: " +
               (format == 1 ? "format, game version" : "format, rules") +
               ", number of commands, commands and check.";
    }
    const auto [formatPart, version, countText, commandText, checkPart] = parts;

    // Format 1 named the release that wrote it, and only 1.0.0 did, with the rules of version 1.
    constexpr std::string_view formatOneRelease = "1.0.0";
    constexpr int formatOneRules = 1;
    if (format == 1 && version != formatOneRelease) {
        return "The record was made by version " + quoted(version) +
               " of Vellumgard, and this version (" + std::string(gameVersion()) +
               ") replays the format 1 records of version " + std::string(formatOneRelease) +
               " only.";
    }
    // Format 1 names a release instead of rules, so it is given rules 1 and meets the same
    // comparison: raising rulesVersion refuses these records as well.
    const std::string rules = format == 1 ? std::to_string(formatOneRules) : std::string(version);
    if (rules != std::to_string(rulesVersion)) {
        return "The record was played by rules " + quoted(rules) +
               ", and this version of Vellumgard (" + std::string(gameVersion()) + ") has rules " +
               std::to_string(rulesVersion) + " only.";
    }
    if (!allDigits(countText)) {
        return "The record's number of commands, " + quoted(countText) + ", is not a number.";
    }
    // One way of writing each number, so that a record read is the record its commands write.
    if (countText.size() > 1 && countText.front() == '0') {
        return "The record's number of commands, " + quoted(countText) + ", begins with a zero.";
    }
    std::uint64_t commandCount = 0;
    // The text is known to be all digits, so the only failure left is a number too large for 64
    // bits; 18446744073709551615 still passes.
    if (std::from_chars(countText.data(), countText.data() + countText.size(), commandCount).ec !=
        std::errc()) {
        return "The record's number of commands, " + quoted(countText) +
               ", is more than any record holds.";
    }
    // An empty part passes, as it holds no wrong character; whether the code suffices for the
    // count shows only when it is decoded.
    if (const std::size_t bad = commandText.find_first_not_of(commandAlphabet);
        bad != std::string_view::npos) {
        return "The record's commands hold '" + std::string(1, commandText[bad]) +
               "', which no command is written with.";
    }
    // Upper-case digits are refused although from_chars would read them, so that each check has
    // one spelling.
    if (checkPart.size() != checkDigits ||
        checkPart.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        return "The record's check, " + quoted(checkPart) +
               ", is not 16 lower-case hexadecimal digits.";
    }
    std::uint64_t check = 0;
    // The result needs no test: 16 hexadecimal digits fill 64 bits exactly and cannot overflow.
    std::from_chars(checkPart.data(), checkPart.data() + checkPart.size(), check, 16);

    // The only assignment to `fields`, so after a failure the caller's value is as it was.
    fields = RecordFields{format, commandCount, commandText, check};
    return {};
}

// Format 2, rules "1" and two commands give "2~1~2~", last separator included. Any change here
// also changes what recordCheck hashes, and with it the check of every format 2 record.
std::string fieldsHead(int format, std::string_view version, std::size_t count) {
    std::string text = std::to_string(format);
    text += separator;
    text += version;
    text += separator;
    text += std::to_string(count);
    text += separator;
    return text;
}

std::string writeFields(int format, std::string_view version, std::size_t count,
                        std::string_view commands, std::uint64_t check) {
    std::string text = fieldsHead(format, version, count);
    text += commands;
    text += separator;
    text += checkText(check);
    return text;
}

namespace sentence {

std::string commandAfterTheEnd(std::uint64_t index) {
    return "The record's " + commandNumber(index) + " comes after the end of the battle.";
}

// Index 4 with a count of 10 reads "break off in command 5 of the 10 it counts".
std::string commandsBreakOff(std::uint64_t index, std::uint64_t count) {
    return "The record's commands break off in " + commandNumber(index) + " of the " +
           std::to_string(count) + " it counts.";
}

std::string squareOffTheBoard(std::uint64_t index) {
    return "The record's " + commandNumber(index) + " names a square off the board.";
}

// Names only the record's own count, because the reader stops there and does not decode what
// follows.
std::string moreThanCounted(std::uint64_t count) {
    return "The record holds more commands than the " + std::to_string(count) + " it counts.";
}

// One sentence covers every mismatch, since a differing hash does not tell whether the commands or
// the check itself changed.
std::string checkDoesNotMatch() {
    return "The record's check does not match its commands: it was changed or damaged on its way.";
}

}  // namespace sentence

}  // namespace vg
