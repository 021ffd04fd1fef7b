/* Binary PNM: PBM (P4) and PGM (P5) rows are read straight into the page, PPM (P6)
 * through one row of RGB. Plain-text PNM and other maximum values go to GraphicsMagick. */
#include <vector>

#include "imaging/format_loaders.h"
#include "imaging/grey_rows.h"
#include "imaging/image_limits.h"

namespace dw {

namespace {

/* Reads one header number, skipping white space and comments. False at a non-digit. */
bool HeaderNumber(ImageBytes &bytes, uint64_t *value) {
    uint8_t c = 0;
    for (;;) {
        if (bytes.Read(&c, 1) != 1) return false;
        if (c == '#') {
            while (c != '\n' && c != '\r')
                if (bytes.Read(&c, 1) != 1) return false;
        } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
            break;
        }
    }
    if (c < '0' || c > '9') return false;
    *value = 0;
    while (c >= '0' && c <= '9') {
        *value = *value * 10 + (c - '0');
        if (*value > (uint64_t(1) << 32)) return false;
        if (bytes.Read(&c, 1) != 1) return false;
    }
    /* the one white-space byte after the number has been read, as the format has it */
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

FormatLoad Short(std::string *error) {
    *error = "the PNM file ends before its last row";
    return FormatLoad::kBroken;
}

} // namespace

FormatLoad LoadPnm(ImageBytes &bytes, PageImage *out, std::string *error) {
    uint8_t magic[2] = {};
    bytes.Seek(0);
    if (bytes.Read(magic, 2) != 2 || magic[0] != 'P' || magic[1] < '4' || magic[1] > '6')
        return FormatLoad::kElsewhere;
    uint64_t width = 0, height = 0, maxValue = 1;
    if (!HeaderNumber(bytes, &width) || !HeaderNumber(bytes, &height) ||
        (magic[1] != '4' && !HeaderNumber(bytes, &maxValue))) {
        *error = "not a readable PNM header";
        return FormatLoad::kBroken;
    }
    if (width == 0 || height == 0) {
        *error = "the image is empty";
        return FormatLoad::kBroken;
    }
    if (!WithinImageLimits(width, height, error)) return FormatLoad::kTooLarge;
    if (maxValue != (magic[1] == '4' ? 1 : 255)) return FormatLoad::kElsewhere;
    const int32_t w = int32_t(width), h = int32_t(height);
    const uint64_t rowBytes = magic[1] == '4' ? (width + 7) / 8 : magic[1] == '5' ? width : width * 3;
    if (bytes.Tell() + rowBytes * height > bytes.Size()) /* refused before the page is made */
        return Short(error);

    if (magic[1] == '4') { /* 1 = black: the page's bits inverted */
        PageImage page = BlankPage(w, h, 1);
        const uint8_t fill = w % 8 ? uint8_t(0xFFu >> (w % 8)) : 0;
        for (int32_t y = 0; y < h; ++y) {
            uint8_t *row = page.pixels.data() + size_t(y) * size_t(page.bytesPerLine);
            if (bytes.Read(row, size_t(page.bytesPerLine)) != size_t(page.bytesPerLine)) return Short(error);
            for (int32_t i = 0; i < page.bytesPerLine; ++i) row[i] = uint8_t(~row[i]);
            row[page.bytesPerLine - 1] |= fill;
        }
        *out = std::move(page);
        return FormatLoad::kLoaded;
    }
    GreyRows rows(w, h, magic[1] == '5' ? StoredAs::kGrey : StoredAs::kColour);
    if (magic[1] == '5') {
        if (bytes.Read(rows.page().pixels.data(), rows.page().pixels.size()) != rows.page().pixels.size())
            return Short(error);
    } else {
        std::vector<uint8_t> line(size_t(w) * 3);
        for (int32_t y = 0; y < h; ++y) {
            if (bytes.Read(line.data(), line.size()) != line.size()) return Short(error);
            uint8_t *to = rows.Row(y);
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t *c = &line[size_t(x) * 3];
                if (!(c[0] == c[1] && c[1] == c[2] && (c[0] == 0 || c[0] == 255))) rows.NotBilevel();
                to[x] = GreyOf8(c[0], c[1], c[2]);
                rows.Channels(y, x, c[0], c[1], c[2]);
            }
        }
    }
    rows.Finish(out);
    return FormatLoad::kLoaded;
}

} // namespace dw
