/*
 * Turns a label's inline markup into runs of text that each have one style. Parse scans the string
 * once, gathering characters in a buffer and closing the buffer into a run whenever a recognised
 * tag is about to change the style. Runs and PlainText both parse afresh on each call, so nothing
 * is cached and edits to the text or colour show in the next result. Alignment names go through
 * Text's parser, so both label types accept the same ones.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// Accepts a name or hex value, optionally in double quotes. Names match exactly, in lower case,
// while hex digits may be either case. For #FF8000 the pairs give 255, 128 and 0, so about 1,
// 0.502 and 0, and alpha keeps its default of 1.
std::optional<Color> ParseColor(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    static constexpr std::array<std::pair<std::string_view, Color>, 8> kNamed{{
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
    }};
    for (const auto& [name, color] : kNamed) {
        if (name == value) {
            return color;
        }
    }
    if (value.empty() || value.front() != '#' || (value.size() != 7 && value.size() != 9)) {
        return std::nullopt;
    }
    const std::string_view digits = value.substr(1);
    std::array<float, 4> channels{0, 0, 0, 1};
    for (size_t k = 0; k < digits.size() / 2; ++k) {
        auto high = HexDigit(digits[2 * k]);
        auto low = HexDigit(digits[2 * k + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        channels[k] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
};

// Reads markup into runs of one style each; tags that don't parse stay text.
std::vector<RichText::Run> Parse(const std::string& text, Color base) {
    std::vector<RichText::Run> runs;
    std::vector<Color> colors;
    // Depth counts rather than flags, so in <b><b>x</b>y</b> the y is still bold.
    int bold = 0;
    int italic = 0;
    std::string pending;
    auto current = [&] {
        Style style;
        // Only the innermost colour tag counts; outer ones are not multiplied in. White leaves the
        // label's own colour unchanged.
        const Color tag = colors.empty() ? Color::White() : colors.back();
        style.color = Color::FromVec4(tag.ToVec4() * base.ToVec4());
        style.bold = bold > 0;
        style.italic = italic > 0;
        return style;
    };
    // Must run before a tag changes the colours or counts, because the pending text takes whatever
    // style is current. Equal neighbours merge: a<b></b>c yields one run, ac.
    auto flush = [&] {
        if (pending.empty()) {
            return;
        }
        const Style style = current();
        if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold &&
            runs.back().italic == style.italic) {
            runs.back().text += pending;
        } else {
            runs.push_back({pending, style.color, style.bold, style.italic});
        }
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string_view tag(text.data() + i + 1, close - i - 1);
                bool known = true;
                if (tag.starts_with("color=")) {
                    if (auto color = ParseColor(tag.substr(6))) {
                        flush();
                        colors.push_back(*color);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color" && !colors.empty()) {
                    flush();
                    colors.pop_back();
                } else if (tag == "b" || tag == "i") {
                    flush();
                    ++(tag == "b" ? bold : italic);
                } else if ((tag == "/b" && bold > 0) || (tag == "/i" && italic > 0)) {
                    flush();
                    --(tag == "/b" ? bold : italic);
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is taken, even after a failed tag, so scanning resumes inside it: in
        // "1 < 2 <b>x" the first bracket stays text and <b> still works.
        pending += text[i];
        ++i;
    }
    // Tags left open simply apply up to the end of the text.
    flush();
    return runs;
}

}  // namespace

std::vector<RichText::Run> RichText::Runs() const {
    return Parse(text, color);
}

std::string RichText::PlainText() const {
    std::string plain;
    for (const Run& run : Parse(text, Color::White())) {
        plain += run.text;
    }
    return plain;
}

TextAlignment RichText::textAlignment() const {
    return Text::ParseAlignment(alignment).value_or(TextAlignment::Center);
}

void RichText::CheckAuthored(AuthoredCheck& check) const {
    if (!Text::ParseAlignment(alignment)) {
        check.Error("alignment: unknown \"" + alignment + "\" (expected Left, Center or Right)");
    }
}

}  // namespace stackyard
