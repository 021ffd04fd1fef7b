/* Each filtered byte is predicted from its left neighbour a, the byte above b and the one
 * above-left c; Paeth's prediction and the average make every byte of a row wait for the
 * one before it, a serial chain a row at a time. Sixteen rows are therefore undone
 * together as the sixteen lanes of a vector, row i running i bytes behind row i - 1 so that
 * the bytes above it are done when it needs them: at step t, lane i undoes byte t - i of
 * its row. The rows are turned into those diagonals, sixteen steps at a time, by loading
 * sixteen bytes of row i from t - i and transposing the 16 x 16 block, and turned back the
 * same way. The vectors are the compiler's generic ones, so any target gets its own SIMD. */
#include "imaging/png_unfilter.h"

#include <cstring>
#include <vector>

namespace dw {

namespace {

using Bytes = uint8_t __attribute__((vector_size(16)));

constexpr size_t kLanes = 16;
/* Room before a row's first byte in the working rows: lane i reads from 16 + t - i. */
constexpr size_t kBefore = 16;

[[gnu::always_inline]] inline Bytes Load(const uint8_t *p) {
    Bytes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Store(uint8_t *p, Bytes v) { std::memcpy(p, &v, sizeof v); }

/* Written so that the compiler finds the targets' unsigned minimum and maximum. */
[[gnu::always_inline]] inline Bytes Max(Bytes x, Bytes y) { return x > y ? x : y; }
[[gnu::always_inline]] inline Bytes Min(Bytes x, Bytes y) { return x < y ? x : y; }
[[gnu::always_inline]] inline Bytes Distance(Bytes x, Bytes y) { return Max(x, y) - Min(x, y); }
/* All ones in the lanes where the condition holds. */
[[gnu::always_inline]] inline Bytes AtLeast(Bytes x, Bytes y) { return Bytes(Max(x, y) == x); }
[[gnu::always_inline]] inline Bytes Choose(Bytes mask, Bytes yes, Bytes no) { return (mask & yes) | (~mask & no); }

/* Paeth's predictor with 8-bit lanes: pa = |b - c|, pb = |a - c| and pc = |a + b - 2c|,
 * which is pa + pb when a - c and b - c have the same sign (saturated: it only has to
 * lose to both when it is larger) and |pa - pb| when not; ties go to a, then b. */
[[gnu::always_inline]] inline Bytes Paeth(Bytes a, Bytes b, Bytes c) {
    const Bytes pa = Distance(b, c), pb = Distance(a, c);
    const Bytes sameSign = ~(AtLeast(a, c) ^ AtLeast(b, c));
    const Bytes sum = pa + pb;
    const Bytes saturated = sum | ~AtLeast(sum, pa);
    const Bytes pc = Choose(sameSign, saturated, Distance(pa, pb));
    const Bytes least = Min(pa, Min(pb, pc));
    return Choose(Bytes(pa == least), a, Choose(Bytes(pb == least), b, c));
}

/* Transposes the 16 x 16 bytes: afterwards byte i of x[j] is what byte j of x[i] was. */
[[gnu::always_inline]] inline void Transpose(Bytes x[kLanes]) {
    Bytes y[kLanes];
#pragma GCC unroll 16
    for (size_t i = 0; i < kLanes; i += 2) {
        y[i] = __builtin_shufflevector(x[i], x[i + 1], 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        y[i + 1] = __builtin_shufflevector(x[i], x[i + 1], 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15,
                                           31);
    }
#pragma GCC unroll 16
    for (size_t i = 0; i < kLanes; i += 4)
        for (size_t k = 0; k < 2; ++k) {
            x[i + 2 * k] = __builtin_shufflevector(y[i + k], y[i + k + 2], 0, 1, 16, 17, 2, 3, 18, 19, 4, 5, 20, 21,
                                                   6, 7, 22, 23);
            x[i + 2 * k + 1] = __builtin_shufflevector(y[i + k], y[i + k + 2], 8, 9, 24, 25, 10, 11, 26, 27, 12, 13,
                                                       28, 29, 14, 15, 30, 31);
        }
#pragma GCC unroll 16
    for (size_t i = 0; i < kLanes; i += 8)
        for (size_t k = 0; k < 4; ++k) {
            y[i + 2 * k] = __builtin_shufflevector(x[i + k], x[i + k + 4], 0, 1, 2, 3, 16, 17, 18, 19, 4, 5, 6, 7, 20,
                                                   21, 22, 23);
            y[i + 2 * k + 1] = __builtin_shufflevector(x[i + k], x[i + k + 4], 8, 9, 10, 11, 24, 25, 26, 27, 12, 13,
                                                       14, 15, 28, 29, 30, 31);
        }
#pragma GCC unroll 16
    for (size_t k = 0; k < 8; ++k) {
        x[2 * k] = __builtin_shufflevector(y[k], y[k + 8], 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
        x[2 * k + 1] = __builtin_shufflevector(y[k], y[k + 8], 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29,
                                               30, 31);
    }
}

/* The lanes moved down by one, lane 0 left zero. */
[[gnu::always_inline]] inline Bytes DownALane(Bytes v) {
    const Bytes zero{};
    return __builtin_shufflevector(zero, v, 0, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30);
}

/* The lanes moved up by one, lane 15 left zero. */
[[gnu::always_inline]] inline Bytes UpALane(Bytes v) {
    const Bytes zero{};
    return __builtin_shufflevector(v, zero, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
}

/* The filters of the sixteen rows, one mask each: all ones in the lanes of its rows. */
struct Filters {
    Bytes sub, up, average, paeth;
};

/* Where the rows stand between blocks of sixteen steps: the last bytes undone (one for
 * each lane, its own a next time) and the bytes above them (c next time). */
struct Wave {
    Bytes last{}, above{};
};

/* Sixteen steps of the wave: step j undoes diagonal j of `rows` (lane i: its byte j - i of
 * the block), under the row above the first one, whose bytes of the block are `prior`.
 * kAllPaeth when every row has Paeth's filter, as most rows of most files do. */
template <bool kAllPaeth>
[[gnu::always_inline]] inline void Steps(Bytes rows[kLanes], Bytes prior, const Filters &f, Wave *wave) {
    const Bytes firstLane = {0xFF};
#pragma GCC unroll 16
    for (size_t j = 0; j < kLanes; ++j) {
        const Bytes a = wave->last, b = DownALane(a) | (prior & firstLane), c = wave->above;
        if constexpr (kAllPaeth) {
            rows[j] += Paeth(a, b, c);
        } else {
            const Bytes average = (a & b) + ((a ^ b) >> 1);
            rows[j] += (f.sub & a) | (f.up & b) | (f.average & average) | (f.paeth & Paeth(a, b, c));
        }
        wave->last = rows[j];
        wave->above = b;
        prior = UpALane(prior);
    }
}

/* Undoes the rows of `work` block by block. */
template <bool kAllPaeth>
void UndoWork(uint8_t *work, size_t rowBytes, size_t stride, const uint8_t *prior, const Filters &f) {
    Wave wave;
    for (size_t t = 0; t < rowBytes + kLanes - 1; t += kLanes) {
        Bytes rows[kLanes];
#pragma GCC unroll 16
        for (size_t i = 0; i < kLanes; ++i) rows[i] = Load(work + i * stride + kBefore + t - i);
        Transpose(rows);
        Steps<kAllPaeth>(rows, Load(prior + kBefore + t), f, &wave);
        Transpose(rows);
#pragma GCC unroll 16
        for (size_t i = 0; i < kLanes; ++i) Store(work + i * stride + kBefore + t - i, rows[i]);
    }
}

/* Undoes rows [first, first + count) of the image, count at most 16, each row copied from
 * `in` (type byte, then its bytes) into `work`, where it is undone in place, and out to
 * `out`. `prior` holds the row above, `rowBytes` wide, after kBefore zeros. */
void UndoSixteen(const uint8_t *const in[kLanes], size_t count, size_t rowBytes, size_t stride, uint8_t *work,
                 const uint8_t *prior, uint8_t *const out[kLanes]) {
    Bytes types{};
    for (size_t i = 0; i < count; ++i) {
        types[i] = in[i][0];
        std::memcpy(work + i * stride + kBefore, in[i] + 1, rowBytes);
    }
    for (size_t i = count; i < kLanes; ++i) std::memset(work + i * stride + kBefore, 0, rowBytes);
    const Filters f{Bytes(types == 1), Bytes(types == 2), Bytes(types == 3), Bytes(types == 4)};
    bool allPaeth = true;
    for (size_t i = 0; i < kLanes; ++i) allPaeth = allPaeth && types[i] == 4;
    if (allPaeth)
        UndoWork<true>(work, rowBytes, stride, prior, f);
    else
        UndoWork<false>(work, rowBytes, stride, prior, f);
    for (size_t i = 0; i < count; ++i) std::memcpy(out[i], work + i * stride + kBefore, rowBytes);
}

} // namespace

bool UnfilterRows(uint8_t *data, size_t rowBytes, size_t height) {
    const size_t inStride = rowBytes + 1;
    for (size_t y = 0; y < height; ++y)
        if (data[y * inStride] > 4) return false;
    /* Working rows: kBefore zeros (the bytes left of the first, which lanes read while
     * they wait), the row, and room for the last block's loads and stores past its end. */
    const size_t stride = kBefore + rowBytes + 2 * kLanes;
    std::vector<uint8_t> work(kLanes * stride), prior(stride);
    for (size_t first = 0; first < height; first += kLanes) {
        const size_t count = height - first < kLanes ? height - first : kLanes;
        const uint8_t *in[kLanes];
        uint8_t *out[kLanes];
        for (size_t i = 0; i < count; ++i) {
            in[i] = data + (first + i) * inStride;
            out[i] = data + (first + i) * rowBytes;
        }
        /* Row first + i lands at (first + i) * rowBytes, before the rows still to be read
         * (the next one starts at (first + count) * inStride), and the rows undone here
         * were copied out before any of them is written. */
        UndoSixteen(in, count, rowBytes, stride, work.data(), prior.data(), out);
        std::memcpy(prior.data() + kBefore, out[count - 1], rowBytes);
    }
    return true;
}

} // namespace dw
