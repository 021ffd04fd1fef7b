/*
 * Turns the symbols of a document into captioned bitmaps in memory, then writes them either as
 * pages of one TIFF or as a numbered series. The bitmaps are all built and checked against the
 * image limits before any output is opened, so an oversized part stops the run with nothing
 * written. The numbered series is staged file by file and committed together.
 */
#include "sheets/part_files.h"

#include "imaging/file_bytes.h"
#include "imaging/image_limits.h"
#include "imaging/page_image.h"
#include "imaging/tiff_pages.h"
#include "sheets/output_names.h"
#include "sheets/part_caption.h"
#include "sheets/part_image.h"
#include "support/output_file.h"

#include <memory>

namespace dw::sheets {
namespace {

bool WriteTiff(const std::string &output, const std::vector<std::unique_ptr<OwnedBitmap>> &images,
               const SymbolOptions &options, std::string *error) {
    std::vector<PageImage> pages;
    for (const auto &image : images)
        pages.push_back(PageOfBitmap(image->bitmap, options.printDpiX, options.printDpiY));
    // Pointers are taken only once pages has its final size; taking them while it grew would leave
    // them dangling after a reallocation.
    std::vector<const PageImage *> list;
    for (const PageImage &page : pages) list.push_back(&page);
    std::vector<uint8_t> file;
    // The right side is built before the assignment, so the encoder's own message survives behind
    // the file name.
    if (!EncodeTiffPages(list, &file, error)) return *error = "cannot encode " + output + ": " + *error, false;
    return WriteFileBytes(output, file.data(), file.size(), error);
}

/* Every image to a temporary of its own, then all of them given their names at once. */
bool WriteNumbered(const std::string &output, const std::vector<std::unique_ptr<OwnedBitmap>> &bitmaps,
                   const SymbolOptions &s, std::vector<std::string> *files, std::string *error) {
    std::vector<OutputFile> written;
    std::vector<std::string> names;
    std::vector<uint8_t> bytes;
    for (size_t k = 0; k < bitmaps.size(); ++k) {
        names.push_back(NumberedPath(output, uint32_t(k + 1)));
        // This reference holds for the current round only, as the next emplace_back may move the
        // elements.
        OutputFile &file = written.emplace_back();
        if (!EncodeMonoBitmap(names.back(), bitmaps[k]->bitmap, s.printDpiX, s.printDpiY, &bytes, error) ||
            !file.Open(names.back(), 0666, error) || !file.Write(bytes.data(), bytes.size(), error) ||
            !file.Close(error))
            return false;
    }
    // Each file has been written and closed by now, so an encoding or disk error in a later part
    // shows up before the first name is taken. *files is filled only after the commit succeeds.
    if (!CommitAll(written, error)) return false;
    *files = std::move(names);
    return true;
}

} // namespace

bool WriteBitmapFiles(const std::string &output, bool oneTiff,
                      const std::vector<std::unique_ptr<OwnedBitmap>> &bitmaps, const SymbolOptions &s,
                      std::vector<std::string> *files, std::string *error) {
    // Cleared up front, so a failed write leaves the list empty and not holding names from an
    // earlier call.
    files->clear();
    if (!oneTiff) return WriteNumbered(output, bitmaps, s, files, error);
    if (!WriteTiff(output, bitmaps, s, error)) return false;
    files->push_back(output);
    return true;
}

PartFilesFailure WritePartFiles(const std::string &output, const std::vector<SheetSymbol> &parts,
                                const SymbolOptions &s, std::vector<std::string> *files, std::string *error) {
    std::vector<std::unique_ptr<OwnedBitmap>> images;
    for (const SheetSymbol &p : parts) {
        images.push_back(CaptionedImage(p.symbol.bitmap->bitmap, p.caption, QuietDots(s.printDpiY, s.scanDpi),
                                        CaptionDots(s.printDpiY), s.printDpiX, s.printDpiY));
        // The captioned image is measured, not the bare symbol, because the quiet zone and caption
        // add height that can take it past the limit.
        const MonoBitmap &b = images.back()->bitmap;
        if (!WithinImageLimits(uint32_t(b.width), uint32_t(b.height), error)) return PartFilesFailure::kTooLarge;
    }
    return WriteBitmapFiles(output, IsMultiPagePath(output), images, s, files, error) ? PartFilesFailure::kNone
                                                                                      : PartFilesFailure::kUnwritten;
}

} // namespace dw::sheets
