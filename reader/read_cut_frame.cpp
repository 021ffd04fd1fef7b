/* The read of a frame cut short by a band across the symbol's top or bottom edge. */
#include "reader/cut_frame.h"
#include "reader/reader_call.h"
#include "reader/sample_buffers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dw {
namespace {

constexpr uint8_t kUnwritten = 0xAA, kErased = 0xFF;

} // namespace

int32_t Reader::ReadCutFrame(const RowTable &rows, uint8_t *data, uint8_t *status, const Followed &first) {
    /* The frame's top edge put on the line groups the first read found, so that a read from it
     * meets them where it expects them whatever the band left of the group it cut. */
    const ReadFrame found = frame_;
    ReadFrame grid;
    if (!FrameFromLine(found, 0, first.first, first.last, ScaleNum(), ScaleDen(), page_.width, page_.height, &grid))
        return DW_ERR_HEADER_CRC;
    const int64_t lines100 = first.lines100 * (int64_t{grid.bl.y} - grid.tl.y) / (int64_t{found.bl.y} - found.tl.y);
    CutPlacement placements[kMostPlacements];
    const int count = CutPlacements(lines100, placements);
    /* the frame read again, every placement's lines at the pitch the first read followed */
    int32_t lines = LinesNeeded(placements, count);
    Followed cut;
    frame_ = grid;
    const int32_t sampled = count > 0 ? Sample(rows, data, status, &lines, &cut, lines100) : DW_ERR_HEADER_CRC;
    const int32_t result = sampled == 1 ? PlaceCutLines(rows, data, status, placements, count, lines, cut) : sampled;
    frame_ = found;
    return result;
}

int32_t Reader::PlaceCutLines(const RowTable &rows, uint8_t *data, uint8_t *status, const CutPlacement *placements,
                              int count, int32_t lines, const Followed &cut) {
    const uint32_t chars = uint32_t(request_->charsPerLine);
    const size_t size = size_t{kSampleBufferBytes};
    std::vector<uint8_t> buffers(4 * size);
    uint8_t *placedData = buffers.data(), *placedStatus = placedData + size;
    uint8_t *keptData = placedStatus + size, *keptStatus = keptData + size;
    std::memcpy(keptData, data, size);
    std::memcpy(keptStatus, status, size);
    const Progress quiet;
    for (int i = 0; i < count; ++i) {
        const CutPlacement &p = placements[i];
        if (uint64_t{chars} * uint32_t(p.whole) > kSampleBufferBytes) continue;
        const auto place = [&] { PlaceLines(keptData, keptStatus, chars, lines, p, placedData, placedStatus); };
        place();
        const int32_t result = Decode(placedData, placedStatus, p.whole, quiet);
        if (result == DW_ERR_HEADER_CRC) continue;
        if (result == DW_ERR_MEMORY) return result;
        /* the placement found; the lines it lacks above the band read when its data fails */
        place();
        if (result == DW_ERR_DATA_CRC && ReadAboveCut(rows, data, status, p, cut, placedData, placedStatus)) {
            std::memcpy(data, placedData, size);
            std::memcpy(status, placedStatus, size);
            if (Decode(data, status, p.whole, quiet) != DW_OK) place();
        }
        return Decode(placedData, placedStatus, p.whole, progress_);
    }
    return DW_ERR_HEADER_CRC;
}

bool Reader::ReadAboveCut(const RowTable &rows, uint8_t *data, uint8_t *status, const CutPlacement &p,
                          const Followed &cut, uint8_t *placedData, uint8_t *placedStatus) {
    const ReadFrame grid = frame_;
    ReadFrame whole;
    if (p.above <= 0 ||
        !FrameFromLine(grid, p.above, cut.first, cut.last, ScaleNum(), ScaleDen(), page_.width, page_.height, &whole))
        return false;
    frame_ = whole;
    int32_t lines = p.whole;
    const int32_t r = Sample(rows, data, status, &lines, nullptr, int64_t{p.whole} * 100 - kFrameInset100);
    frame_ = grid;
    if (r != 1) return false;
    const size_t above = size_t(std::min(p.above, lines)) * uint32_t(request_->charsPerLine);
    std::memcpy(placedData, data, above);
    for (size_t i = 0; i < above; ++i) placedStatus[i] = status[i] == kUnwritten ? kErased : status[i];
    return true;
}

} // namespace dw
