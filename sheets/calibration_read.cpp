/*
 * Finds the calibration symbols of a page in up to eight rounds of searching. Each round runs the
 * frame locator on a working copy, reads every usable candidate from a crop of the untouched page,
 * and then blanks the candidates in the copy so that the next round meets other ones. Labels are
 * gathered in the order they are first read, without repeats.
 */
#include "sheets/calibration_read.h"

#include "dotweave/framing.h"
#include "dotweave/reader.h"
#include "support/page_request.h"

#include <algorithm>
#include <cstring>

namespace dw::sheets {
namespace {

// CalibrationSymbol::Label begins with the same words; if the two differ, no symbol is recognised.
constexpr char kPrefix[] = "dotweave calibration: ";
constexpr uint16_t kChars = 16; /* every calibration symbol has 16 characters per line */
constexpr int kSearches = 8;

struct Box {
    int32_t x0, y0, x1, y1;
};

// The frame's bounding box clipped to the page, x1 and y1 exclusive. A frame wholly off the page
// gives an empty or inverted box, which Blank's loops pass over.
Box Bounds(const FrameCorners &f, const PageImage &page) {
    const int32_t xs[] = {f.x0, f.x1, f.x2, f.x3}, ys[] = {f.y0, f.y1, f.y2, f.y3};
    return {std::max(*std::min_element(xs, xs + 4), 0), std::max(*std::min_element(ys, ys + 4), 0),
            std::min(*std::max_element(xs, xs + 4) + 1, page.width),
            std::min(*std::max_element(ys, ys + 4) + 1, page.height)};
}

/* The frame's bounding box and a quarter of its size around it, clipped; x0 on a byte. */
Box AroundFrame(const FrameCorners &f, const PageImage &page) {
    const Box b = Bounds(f, page);
    // A frame 400 wide gets 100 on each side; one 60 wide would get 15 and is raised to 24.
    const int32_t mx = std::max((b.x1 - b.x0) / 4, 24), my = std::max((b.y1 - b.y0) / 4, 24);
    return {std::max(b.x0 - mx, 0) / 8 * 8, std::max(b.y0 - my, 0), std::min(b.x1 + mx, page.width),
            std::min(b.y1 + my, page.height)};
}

// Needs a box that is not empty and, on a 1-bit page, has x0 on a multiple of 8, since rows are
// copied as whole bytes. AroundFrame provides the second and ReadCalibrationLabels checks the
// first.
PageImage Crop(const PageImage &page, const Box &b) {
    PageImage crop;
    crop.width = b.x1 - b.x0;
    crop.height = b.y1 - b.y0;
    crop.bitsPerPixel = page.bitsPerPixel;
    crop.bytesPerLine = page.bitsPerPixel == 1 ? (crop.width + 7) / 8 : crop.width;
    crop.pixels.assign(size_t(crop.bytesPerLine) * crop.height, 0xFF);
    const int32_t from = page.bitsPerPixel == 1 ? b.x0 / 8 : b.x0;
    const int32_t bytes = std::min(crop.bytesPerLine, page.bytesPerLine - from);
    for (int32_t y = 0; y < crop.height; ++y)
        std::memcpy(&crop.pixels[size_t(y) * crop.bytesPerLine],
                    &page.pixels[size_t(b.y0 + y) * page.bytesPerLine + from], size_t(bytes));
    return crop;
}

// Sets the box to white, which is a 1 bit or the byte 0xFF. Nothing is checked against the page
// here, so the box must come clipped from Bounds.
void Blank(PageImage *page, const Box &b) {
    for (int32_t y = b.y0; y < b.y1; ++y)
        for (int32_t x = b.x0; x < b.x1; ++x) {
            if (page->bitsPerPixel == 1)
                page->pixels[size_t(y) * page->bytesPerLine + x / 8] |= uint8_t(0x80u >> (x % 8));
            else
                page->pixels[size_t(y) * page->bytesPerLine + x] = 0xFF;
        }
}

/* The label of the one symbol in the crop, or "". */
std::string ReadLabel(const PageImage &crop) {
    std::vector<uint8_t> output(DW_MIN_OUTPUT);
    ReadParams request = RequestForPage(crop, output.data(), uint32_t(output.size()));
    request.charsPerLine = kChars;
    if (ReadDotweave(&request) != DW_OK) return "";
    const std::string text(output.begin(), output.begin() + std::min<size_t>(request.outputLength, output.size()));
    if (text.rfind(kPrefix, 0) != 0) return "";
    // Payload in the sheet's code ends the label with a newline and pads behind it; the cut drops
    // that padding.
    return text.substr(0, text.find('\n'));
}

} // namespace

std::vector<std::string> ReadCalibrationLabels(const PageImage &page) {
    std::vector<std::string> labels;
    PageImage work = page;
    for (int search = 0; search < kSearches; ++search) {
        FrameCorners candidates[DW_MAX_FRAMES];
        int16_t count = 0;
        if (AutoFrame(work.pixels.data(), work.width, work.height, work.bytesPerLine, work.bitsPerPixel, candidates,
                      &count) != DW_OK ||
            count <= 0)
            break;
        for (int i = 0; i < std::min<int>(count, DW_MAX_FRAMES); ++i) {
            const Box box = AroundFrame(candidates[i], work);
            if (box.x1 <= box.x0 || box.y1 <= box.y0) continue;
            // Read from page, not work: blanks left by earlier rounds could otherwise cut into a
            // neighbouring symbol.
            const std::string label = ReadLabel(Crop(page, box));
            if (!label.empty() && std::find(labels.begin(), labels.end(), label) == labels.end())
                labels.push_back(label);
        }
        // Candidates that did not read are blanked as well, or the next search could return them
        // again and use up the rounds.
        for (int i = 0; i < std::min<int>(count, DW_MAX_FRAMES); ++i) Blank(&work, Bounds(candidates[i], work));
    }
    return labels;
}

} // namespace dw::sheets
