/* dw_reader_read_symbols: every symbol of every page on its own, with where it lies. The
 * frame locator's candidates are grouped where they overlap (one symbol gives several);
 * a page of one group is read whole, each group of a page of several is cut out with a
 * margin and read on its own, as a sheet of parts is read. */
#include "document/part.h"
#include "library/handles.h"
#include "library/page_reads.h"
#include "readroad/read_road.h"
#include "readroad/symbol_areas.h"

#include <algorithm>
#include <cstring>

namespace {

/* The frame of the read under way on this thread, from the reader's events: a read that
 * starts again forgets the frame of the one before. Only a frame in the page's own
 * orientation is kept (a turned read's is in the turned cut-out's pixels). */
struct FrameTrace {
    int32_t frame[8]{}; /* TL, TR, BL, BR as the event gives them */
    bool taken = false;
    int32_t scale = 1;
};
thread_local FrameTrace tTrace;

int32_t TraceFrame(int32_t event, int32_t value, intptr_t detail) {
    if (event == DW_EV_FRAME && detail != 0 && tTrace.scale > 0) {
        std::memcpy(tTrace.frame, reinterpret_cast<const int32_t *>(detail), sizeof tTrace.frame);
        tTrace.taken = true;
    } else if (event == DW_EV_READ_AGAIN) {
        tTrace = FrameTrace{};
        tTrace.scale = value == DW_AGAIN_HALVED ? int32_t(detail) : value == DW_AGAIN_TURNED ? 0 : 1;
    }
    return 1;
}

/* A group's candidate (FrameCorners: TL, TR, BR, BL) as the symbol's corners. */
void CandidateCorners(const FrameCorners &c, int32_t corners[8]) {
    const int32_t xy[8] = {c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3};
    std::copy_n(xy, 8, corners);
}

/* Reads the one symbol of `image`, which lies at (left, top) of its page; `candidate`
 * gives the corners where the read's own frame is not in the page's orientation. */
int32_t ReadOne(const dw::PageImage &image, int64_t left, int64_t top, const FrameCorners *candidate, uint32_t page,
                std::vector<dw::library::PageSymbol> *symbols) {
    std::vector<uint8_t> output(DW_MAX_PAYLOAD);
    ReadParams request = dw::RequestWithOptions(image, output.data(), uint32_t(output.size()), dw::ReadOptions{});
    request.progress = TraceFrame;
    tTrace = FrameTrace{};
    const int32_t result = ReadDotweave(&request);
    if (result != DW_OK) return result;
    dw::library::PageSymbol symbol;
    symbol.page = page;
    symbol.charsPerLine = request.charsPerLine;
    output.resize(request.outputLength);
    dw::DocumentPart part;
    if (dw::IsDocumentPart(output) && dw::ParsePart(output, &part) == DW_OK) {
        symbol.part = part.number;
        symbol.parts = part.count;
    }
    symbol.payload = std::move(output);
    if (tTrace.taken) {
        const int32_t *f = tTrace.frame, s = tTrace.scale;
        const int32_t clockwise[8] = {f[0], f[1], f[2], f[3], f[6], f[7], f[4], f[5]}; /* TL, TR, BR, BL */
        for (int k = 0; k < 8; ++k) symbol.corners[k] = clockwise[k] * s + int32_t(k % 2 ? top : left);
    } else if (candidate != nullptr) {
        CandidateCorners(*candidate, symbol.corners);
    }
    symbols->push_back(std::move(symbol));
    return DW_OK;
}

/* Every symbol of page `index`: DW_OK when one read at least, else the first failure. */
int32_t ReadPageSymbols(const dw::PageImage &page, uint32_t index, std::vector<dw::library::PageSymbol> *symbols) {
    const std::vector<dw::SymbolGroup> groups = dw::GroupCandidates(page);
    if (groups.size() < 2) return ReadOne(page, 0, 0, groups.empty() ? nullptr : &groups[0].first, index, symbols);
    int32_t first = DW_OK;
    bool read = false;
    for (const dw::SymbolGroup &group : groups) {
        const dw::PageBox area = dw::WithMargin(page, group.box);
        const int32_t r = ReadOne(dw::CutOut(page, area), area.left, area.top, &group.first, index, symbols);
        read = read || r == DW_OK;
        if (r != DW_OK && first == DW_OK) first = r;
    }
    return read ? int32_t{DW_OK} : first;
}

int32_t ReadSymbols(dw_reader *reader) {
    reader->symbols.clear();
    if (reader->pages.empty()) return DW_ERR_BAD_REQUEST;
    const size_t pages = reader->pages.size();
    std::vector<std::vector<dw::library::PageSymbol>> found(pages);
    std::vector<int32_t> results(pages, DW_ERR_CANCELLED);
    const bool read = dw::library::ForEachPage(
        *reader,
        [&](size_t k, const dw::PageImage *page) {
            results[k] = page != nullptr ? ReadPageSymbols(*page, uint32_t(k), &found[k]) : int32_t{DW_ERR_IMAGE};
        },
        [](size_t) {});
    if (!read) return DW_ERR_CANCELLED;
    for (auto &page : found)
        for (auto &symbol : page) reader->symbols.push_back(std::move(symbol));
    return reader->symbols.empty() ? results[0] : int32_t{DW_OK};
}

} // namespace

extern "C" {

DW_API int32_t dw_reader_read_symbols(dw_reader *reader) {
    if (reader == nullptr) return DW_ERR_BAD_REQUEST;
    return dw::library::Guarded([&] { return ReadSymbols(reader); });
}

DW_API uint32_t dw_reader_symbol_count(const dw_reader *reader) {
    return reader == nullptr ? 0 : uint32_t(reader->symbols.size());
}

DW_API int32_t dw_reader_symbol(const dw_reader *reader, uint32_t index, dw_symbol *symbol) {
    if (reader == nullptr || symbol == nullptr || index >= reader->symbols.size()) return DW_ERR_BAD_REQUEST;
    const dw::library::PageSymbol &found = reader->symbols[index];
    std::copy_n(found.corners, 8, symbol->corners);
    symbol->page = found.page;
    symbol->chars_per_line = found.charsPerLine;
    symbol->part = found.part;
    symbol->parts = found.parts;
    symbol->length = uint32_t(found.payload.size());
    symbol->payload = found.payload.data();
    return DW_OK;
}

} /* extern "C" */
