/*
 * Splits text with colour tags into runs of one colour each. Tokenize cuts the text into plain
 * pieces and tags and marks the tags that pair up; ParseRichText then walks the tokens with a
 * stack of colours, so inner tags override outer ones. Whatever is not a well-formed, paired
 * colour tag stays in the output as literal text. StripRichText reuses the same parse, so it drops
 * exactly the tags that take effect.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cstdint>

#include "engine/core/StringUtil.h"

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgba;
};

constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},  {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},     {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},  {"grey", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},    {"navy", 0x000080ff},   {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"purple", 0x800080ff}, {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},   {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
}};

// Red sits in the top byte and alpha in the lowest: 0xffa500ff gives 1, 165/255 (about 0.65), 0
// and 1.
Color FromRgba(std::uint32_t v) {
    return {static_cast<float>((v >> 24) & 0xff) / 255.0f,
            static_cast<float>((v >> 16) & 0xff) / 255.0f,
            static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
}

// Gives -1 for a character that is not a hex digit, which makes the caller reject the whole value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// raw is a view into the parsed text, so that text must outlive the tokens. color means something
// for Open only, and matched is set by the pairing pass.
struct Token {
    enum Kind { Text, Open, Close } kind;
    std::string_view raw;
    Color color;
    bool matched = false;
};

// Reads a tag starting at text[i] == '<'. Returns the tag's length, or 0 when it is not a colour
// tag.
// The longest tag understood is <color="lightblue"> or <color='#RRGGBBAA'>: looking further
// for the '>' would make a long run of '<' (a log line quoting markup) cost quadratic time.
constexpr std::size_t kMaxTagLength = 32;

std::size_t ReadColorTag(std::string_view text, std::size_t i, Token& token) {
    // The window counts both brackets; substr shortens it by itself near the end of the text.
    const std::size_t within = text.substr(i, kMaxTagLength).find('>');
    if (within == std::string_view::npos) {
        return 0;
    }
    const std::size_t end = i + within;
    const std::string_view inner = text.substr(i + 1, end - i - 1);
    if (EqualsIgnoreCaseAscii(inner, "/color")) {
        token = {Token::Close, text.substr(i, end - i + 1), {}};
        return end - i + 1;
    }
    constexpr std::string_view prefix = "color=";
    // Needs at least one character after the equals sign, so a tag with no value stays text.
    if (inner.size() <= prefix.size() ||
        !EqualsIgnoreCaseAscii(inner.substr(0, prefix.size()), prefix)) {
        return 0;
    }
    std::string_view value = inner.substr(prefix.size());
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    // Quotes of different kinds are not removed, and the value then fails to parse.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    const auto color = ParseColorValue(value);
    if (!color) {
        return 0;
    }
    token = {Token::Open, text.substr(i, end - i + 1), *color};
    return end - i + 1;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t textStart = 0;
    std::size_t i = 0;
    // Adds the plain text gathered since the last tag. Nothing is added when two tags touch or the
    // text starts with one.
    auto flushText = [&](std::size_t upTo) {
        if (upTo > textStart) {
            tokens.push_back({Token::Text, text.substr(textStart, upTo - textStart), {}});
        }
    };
    while (i < text.size()) {
        Token tag{Token::Text, {}, {}};
        const std::size_t length = text[i] == '<' ? ReadColorTag(text, i, tag) : 0;
        if (length == 0) {
            // textStart stays put, so a '<' that opens no valid tag becomes part of the
            // surrounding text.
            ++i;
            continue;
        }
        flushText(i);
        tokens.push_back(tag);
        i += length;
        textStart = i;
    }
    flushText(text.size());
    // Pair the tags; the unpaired ones stay literal text.
    std::vector<std::size_t> open;
    // Each closing tag pairs with the nearest open one. With red opened, then blue, then a single
    // close, blue is matched and red stays literal; a close with nothing open stays literal too.
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == Token::Open) {
            open.push_back(k);
        } else if (tokens[k].kind == Token::Close && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[k].matched = true;
            open.pop_back();
        }
    }
    return tokens;
}

}  // namespace

// Accepts '#' with six or eight hex digits, or a name from the table in any letter case. Other
// values, the empty one included, give nullopt.
std::optional<Color> ParseColorValue(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        std::uint32_t v = 0;
        for (char c : hex) {
            const int d = HexDigit(c);
            if (d < 0) {
                return std::nullopt;
            }
            v = (v << 4) | static_cast<std::uint32_t>(d);
        }
        if (hex.size() == 6) {
            // Six digits carry no alpha, so an opaque one is added: 0x112233 becomes 0x112233ff.
            v = (v << 8) | 0xff;
        }
        return FromRgba(v);
    }
    for (const auto& named : kNamedColors) {
        if (EqualsIgnoreCaseAscii(value, named.name)) {
            return FromRgba(named.rgba);
        }
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    auto append = [&](std::string_view piece) {
        std::optional<Color> color;
        if (!stack.empty()) {
            color = stack.back();
        }
        // Neighbouring pieces of equal colour join into one run, so a literal unpaired tag does
        // not split the text around it. Two empty optionals compare equal, which joins uncoloured
        // pieces as well.
        if (!runs.empty() && runs.back().color == color) {
            runs.back().text.append(piece);
        } else {
            runs.push_back({std::string(piece), color});
        }
    };
    for (const Token& token : Tokenize(text)) {
        if (token.kind == Token::Text || !token.matched) {
            append(token.raw);
        } else if (token.kind == Token::Open) {
            stack.push_back(token.color);
        } else {
            // The stack cannot be empty here: only matched closing tags arrive, and the partner of
            // each was pushed earlier.
            stack.pop_back();
        }
    }
    return runs;
}

// Unpaired or unknown tags remain in the result, just as they would be shown.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& run : ParseRichText(text)) {
        out += run.text;
    }
    return out;
}

}  // namespace engine
