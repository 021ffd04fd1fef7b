/* The decision of one read unit: both codewords checked at the expected position or at one
 * of the nearby ones, or the best wrong reading flagged in the read-status map. */
#include "reader/unit_decision.h"

#include "reader/sampler.h"
#include "symbol/column_check.h"

#include <algorithm>

namespace dw {

/* Every offset within 3 pixels either way except (0, 0), nearest first, then 14 at 4 rows. */
const Offset kSearchOffsets[62] = {
    {-1, 0}, {0, -1},  {0, 1},   {1, 0},   {-1, 1}, {1, 1},  {1, -1},  {-1, -1}, {0, 2},   {0, -2},  {-1, 2},
    {1, 2},  {1, -2},  {-1, -2}, {-2, 0},  {2, 0},  {-2, 2}, {2, 2},   {2, -2},  {-2, -2}, {-2, 1},  {2, 1},
    {2, -1}, {-2, -1}, {0, 3},   {0, -3},  {-1, 3}, {1, 3},  {1, -3},  {-1, -3}, {-3, 0},  {3, 0},   {-3, 1},
    {3, 1},  {3, -1},  {-3, -1}, {-2, 3},  {2, 3},  {2, -3}, {-2, -3}, {-3, 2},  {3, 2},   {3, -2},  {-3, -2},
    {-3, 3}, {3, 3},   {3, -3},  {-3, -3}, {0, 4},  {0, -4}, {-1, 4},  {1, 4},   {1, -4},  {-1, -4}, {-2, 4},
    {2, 4},  {2, -4},  {-2, -4}, {-3, 4},  {3, 4},  {3, -4}, {-3, -4},
};

int UnitType(const uint8_t b[8]) {
    const bool upperWrong = CheckLineByte(b[0], b[1], b[2]) != b[3];
    const bool lowerWrong = CheckLineByte(b[4], b[5], b[6]) != b[7];
    return 32 * upperWrong + 2 * lowerWrong;
}

namespace {

bool ExactlyOneCorrect(int t) { return t == 2 || t == 32; }

/* The earlier reading stays when it was correct, or when neither reading of the group
 * checked but the earlier unit's other codeword did. */
bool KeepsEarlier(int t, uint8_t s) { return s == 0 || (t == 34 && s == 32); }

/* Final status of the upper line group from the new reading's type t, the provisional
 * status s of the earlier reading, and whether the compared bytes agree. */
uint8_t FinalStatus(int t, uint8_t s, bool agree) {
    switch (t) {
    case 0: return s == 0 ? (agree ? 0 : 200) : (agree ? 202 : 201);
    case 2: return s == 0 ? (agree ? 194 : 242) : 243;
    case 32: return s == 0 ? 250 : 251;
    default: return s == 0 ? 254 : s == 32 ? 199 : 255;
    }
}

} // namespace

void StoreUnit(uint8_t *data, uint8_t *status, uint32_t pos, uint32_t n, const uint8_t b[8], int t, bool firstBand) {
    const uint32_t p0 = pos, p1 = pos + n, p2 = pos + 2 * n;
    if (firstBand && t == 0) {
        data[p0] = b[0], data[p1] = b[1], data[p2] = b[2];
        status[p0] = status[p1] = status[p2] = 203;
    } else {
        const uint8_t s = status[p0];
        const uint8_t code0 = FinalStatus(t, s, data[p0] == b[0]);
        const uint8_t code12 = FinalStatus(t, s, data[p1] == b[1]);
        if (!KeepsEarlier(t, s)) data[p0] = b[0], data[p1] = b[1], data[p2] = b[2];
        status[p0] = code0;
        status[p1] = status[p2] = code12;
    }
    for (uint32_t k = 0; k < 3; ++k) {
        data[pos + (3 + k) * n] = b[4 + k];
        status[pos + (3 + k) * n] = uint8_t(t);
    }
}

bool AcceptedStatus(uint8_t code) {
    switch (code) {
    case 0:
    case 194:
    case 200:
    case 201:
    case 202:
    case 203:
    case 242:
    case 250:
    case 254: return true;
    default: return false;
    }
}

bool RowCheck(const uint8_t *status, uint32_t n) {
    const uint32_t limit = 3 * n / 20;
    uint32_t doubtful = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (!AcceptedStatus(status[i]) && ++doubtful > limit) return false;
    return true;
}

int32_t Sampler::DecideUnit(int extent) {
    const bool firstBand = t_.band == 0;
    SampleUnit(t_.xCur, t_.yCur, attempts_[0]);
    int type = UnitType(attempts_[0]);
    if (type == 0) {
        StoreUnit(in_.data, in_.status, t_.pos, uint32_t(chars_), attempts_[0], 0, firstBand);
        t_.xLast = t_.xCur;
        return 1;
    }
    int best = 0;
    bool haveOne = ExactlyOneCorrect(type);
    for (int i = 1; i < extent && i < kAttempts; ++i) {
        const Offset o = kSearchOffsets[i - 1];
        SampleUnit(t_.xCur + o.dx, t_.yCur + o.dy, attempts_[i]);
        type = UnitType(attempts_[i]);
        if (type == 0) {
            StoreUnit(in_.data, in_.status, t_.pos, uint32_t(chars_), attempts_[i], 0, firstBand);
            t_.xCur += o.dx, t_.yCur += o.dy;
            t_.xLast = t_.xCur;
            return 1;
        }
        if (!haveOne && ExactlyOneCorrect(type)) best = i, haveOne = true;
    }
    StoreUnit(in_.data, in_.status, t_.pos, uint32_t(chars_), attempts_[best], UnitType(attempts_[best]), firstBand);
    /* Not found: snap xCur to the column grid of the last unit found. On a page whose pitch
     * is far from the truth each loss snaps further away; the track is held within a bound far
     * outside any image (sides are at most 65,535 pixels), where every sample is the page's
     * edge anyway, so that the position cannot overflow. */
    constexpr int64_t kFarOutside = int64_t{1} << 40;
    const int64_t u = g_.unit;
    const int64_t most = std::max<int64_t>(1, kFarOutside * 10000 / std::max<int64_t>(g_.pitch, 1));
    const int64_t q = std::clamp<int64_t>(((u >> 1) - t_.xLast + t_.xCur) / u, -most, most);
    t_.xCur = std::clamp<int64_t>(t_.xLast + (q * g_.pitch + 5000) / 10000, -kFarOutside, kFarOutside);
    return -3;
}

} // namespace dw
