/*
 * Supplies the benchmark's list of document kinds and the bytes for each of them. A seed selects
 * the content and the kind selects the generator, so the same kind and seed give the same document
 * again.
 */
#include "bench/smalldocs/documents.h"

#include <random>

#include "tests/support/random_bytes.h"

namespace smalldocs {

namespace {

/* The text's length: a page of recovery codes with a few notes. */
constexpr uint32_t kTextLength = 400;

// Whole lines are added until the text reaches kTextLength, then the overshoot is cut off. The cut
// can fall inside a word or number, so the last byte is overwritten with a newline to end the text
// cleanly at exactly 400 bytes.
std::vector<uint8_t> TextDocument(uint32_t seed) {
    static const char *const words[] = {"account", "backup", "recovery", "code",  "key",    "vault", "mail",
                                        "bank",    "server", "phone",    "spare", "second", "note",  "keep",
                                        "safe",    "do",     "not",      "share", "used",   "new"};
    std::mt19937 draw(seed);
    std::string text = "Recovery codes, sheet " + std::to_string(seed) + "\n";
    while (text.size() < kTextLength) {
        for (int w = 0; w < 3; ++w) text += std::string(words[draw() % std::size(words)]) + " ";
        // Each group lies in 10000..99999, so it has five digits without padding.
        text += std::to_string(10000 + draw() % 90000) + "-" + std::to_string(10000 + draw() % 90000) + "\n";
    }
    text.resize(kTextLength);
    text.back() = '\n';
    return {text.begin(), text.end()};
}

} // namespace

std::vector<DocumentKind> AllKinds() {
    std::vector<DocumentKind> kinds;
    for (uint32_t length : {0u, 16u, 32u, 64u, 100u, 200u, 500u, 1000u, 2000u}) kinds.push_back({length, false});
    kinds.push_back({kTextLength, true});
    return kinds;
}

// For text, kind.length is not consulted; it matches the result because AllKinds sets it to
// kTextLength.
std::vector<uint8_t> MakeDocument(const DocumentKind &kind, uint32_t seed) {
    return kind.text ? TextDocument(seed) : dw::test::RandomBytes(kind.length, seed);
}

std::string KindLabel(const DocumentKind &kind) {
    return (kind.text ? "text, " : "") + std::to_string(kind.length) + " B";
}

} // namespace smalldocs
