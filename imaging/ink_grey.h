/* Which grey a colour page becomes: the one in which its ink stands out most from its
 * paper, so that blue, red or yellow ink and tinted paper give the reader the contrast
 * their colours hold rather than what the eye's weighting of them leaves. */
#ifndef DW_IMAGING_INK_GREY_H
#define DW_IMAGING_INK_GREY_H

#include <cstdint>

namespace dw {

enum class GreyFrom { kLuma, kRed, kGreen, kBlue };

/* The pixels the choice looks at: every 2nd of every 4th row, from the first. */
inline constexpr unsigned kInkSampleRows = 4, kInkSampleColumns = 2;

/* The eye's weighting (ITU-R BT.601), rounded. */
inline uint8_t Luma(unsigned r, unsigned g, unsigned b) {
    return uint8_t((299 * r + 587 * g + 114 * b + 500) / 1000);
}

inline uint8_t GreyOf(GreyFrom from, unsigned r, unsigned g, unsigned b) {
    switch (from) {
    case GreyFrom::kRed: return uint8_t(r);
    case GreyFrom::kGreen: return uint8_t(g);
    case GreyFrom::kBlue: return uint8_t(b);
    default: return Luma(r, g, b);
    }
}

/* Collects samples of a page's pixels and chooses the grey: in each of luma, red, green and
 * blue the paper is the median of the samples and the ink the darkest half percent; a single
 * channel is taken only when its ink lies at least a quarter further below its paper than in
 * luma, so that black ink and grey pages stay as they were. */
class InkContrast {
public:
    void Add(unsigned r, unsigned g, unsigned b);
    GreyFrom Choose() const;

private:
    uint64_t counts_[4][256] = {};
    uint64_t samples_ = 0;
};

} // namespace dw

#endif
