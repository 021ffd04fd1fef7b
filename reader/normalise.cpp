/* Image normalisation: small characters are enlarged before they are sampled. */
#include "reader/normalise.h"

#include <algorithm>

namespace dw {

/* The bottom and right edges take the lower and further corner: a rotated frame keeps its
 * corners inside the crop. */
CropRegion CropAround(const ReadFrame &f, uint32_t width, uint32_t height) {
    CropRegion c;
    c.top = std::min(f.tl.y, f.tr.y) - 18;
    c.left = std::min(f.tl.x, f.bl.x) - 18;
    if (c.top < 1) c.top = 0;
    if (c.left < 1) c.left = 0;
    c.bottom = std::min<int64_t>(int64_t{std::max(f.bl.y, f.br.y)} + 18, height);
    c.right = std::min<int64_t>(int64_t{std::max(f.tr.x, f.br.x)} + 18, width);
    return c;
}

int64_t CropArea(const ReadFrame &f) {
    const CropRegion c = CropAround(f, UINT32_MAX, UINT32_MAX);
    return (int64_t{std::max(f.bl.y, f.br.y)} + 18 - c.top) * (int64_t{std::max(f.tr.x, f.br.x)} + 18 - c.left);
}

namespace {

constexpr int64_t kFilterLag = 4;

/* A point of the caller's image in the enlarged copy: 1-bit pages are enlarged whole by
 * 3/2; 8-bit ones from the crop by 5/4 or 3/2, through a 9-tap filter whose output lags
 * its input by 4 samples. */
void Carry(int32_t *x, int32_t *y, int code, const CropRegion &crop) {
    const int64_t num = code == kGreyFiveFourths ? 5 : 3, den = num - 1;
    const bool mono = code == kMonoThreeHalves;
    const int64_t left = mono ? 0 : crop.left - kFilterLag, top = mono ? 0 : crop.top - kFilterLag;
    *x = int32_t((*x - left) * num / den);
    *y = int32_t((*y - top) * num / den);
}

} // namespace

FrameCorners CarryIntoEnlargement(FrameCorners f, int code, const CropRegion &crop) {
    Carry(&f.x0, &f.y0, code, crop);
    Carry(&f.x1, &f.y1, code, crop);
    Carry(&f.x2, &f.y2, code, crop);
    Carry(&f.x3, &f.y3, code, crop);
    return f;
}

int32_t Normalise(int code, const PageView &in, const ReadFrame &frame, OwnedImage *out) {
    if (code == kMonoThreeHalves) return EnlargeMono(in, out);
    if (code != kGreyThreeHalves && code != kGreyFiveFourths) return 0;
    const int ratio = code == kGreyThreeHalves ? 3 : 5;
    OwnedImage rows;
    if (int32_t r = EnlargeGreyRows(in, CropAround(frame, in.width, in.height), ratio, &rows); r != 1) return r;
    return EnlargeGreyColumns(rows.view, ratio, out);
}

} // namespace dw
