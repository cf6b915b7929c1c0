/*
 * Prepares raw text for messages and does small checks on it, with no state shared between calls.
 * Quoted wraps a text in quotes by JSON's string rules, and QuotedLine cuts a long line before
 * passing it there. Printable works byte by byte and adds no quotes.
 */
#include "Text.h"

#include <unicode/utf8.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace names {

std::string Quoted(std::string_view text) {
    // Most texts need no escape: a million lines that are no names are each
    // quoted.
    bool plain = true;
    for (int32_t at = 0; plain && at < static_cast<int32_t>(text.size());) {
        UChar32 c;
        U8_NEXT(text.data(), at, static_cast<int32_t>(text.size()), c);
        // Ill-formed UTF-8 makes c negative, so it too fails here and goes to the JSON dump.
        plain = c >= 0x20 && c != '"' && c != '\\' && c != 0x7F;
    }
    if (plain) return std::string(1, '"').append(text).append(1, '"');
    // Non-ASCII stays readable, and the replace handler keeps invalid bytes from throwing.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string QuotedLine(std::string_view text) {
    constexpr int32_t kShown = 40;
    int32_t at = 0, characters = 0;
    while (at < static_cast<int32_t>(text.size()) && characters < kShown) {
        U8_FWD_1(text.data(), at, static_cast<int32_t>(text.size()));
        ++characters;
    }
    // A line of exactly 40 code points is quoted whole; one of 50 shows 40, then "… (50
    // characters)".
    if (at == static_cast<int32_t>(text.size())) return Quoted(text);
    std::size_t total = 0;
    for (int32_t rest = 0; rest < static_cast<int32_t>(text.size()); ++total)
        U8_FWD_1(text.data(), rest, static_cast<int32_t>(text.size()));
    return Quoted(text.substr(0, static_cast<std::size_t>(at))) + "… (" + std::to_string(total) +
           " characters)";
}

std::string Printable(std::string_view message) {
    std::string printable;
    for (const char c : message) {
        // Without the cast, a signed char would make UTF-8 bytes negative and escape them. A tab
        // becomes \x09.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            printable += escaped;
        } else {
            printable += c;
        }
    }
    return printable;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Only ASCII letters change, so multibyte characters stay intact in any locale.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return lower;
}

bool IsUtf8(std::string_view text) {
    for (int32_t at = 0; at < static_cast<int32_t>(text.size());) {
        UChar32 c;
        U8_NEXT(text.data(), at, static_cast<int32_t>(text.size()), c);
        if (c < 0) return false;
    }
    return true;
}

// The result views the caller's text, which must outlive it; all blanks give an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace names
