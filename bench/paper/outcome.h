/* What one read of one page gave. */
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace paper {

enum class Outcome { Read, Failed, Misread };

struct ReadResult {
    Outcome outcome = Outcome::Failed;
    int code = 0; /* the reader's result or the tool's exit status */
};

/* Read only when the reader said so and the bytes are the payload; a success with other bytes
 * is a misread. */
inline ReadResult Judge(bool claimed, int code, const std::vector<uint8_t> &got, const std::vector<uint8_t> &want) {
    if (!claimed) return {Outcome::Failed, code};
    const bool same = got.size() == want.size() && std::memcmp(got.data(), want.data(), want.size()) == 0;
    return {same ? Outcome::Read : Outcome::Misread, code};
}

} // namespace paper
