#pragma once
/* The parts of a document as image files: numbered files (OUT-1.png, OUT-2.png, ...) or
 * one multi-page TIFF, each part's symbol with its quiet zone and caption below it. */
#include "sheets/sheet_parts.h"

#include "support/owned_bitmap.h"

#include <memory>
#include <string>
#include <vector>

namespace dw::sheets {

/* Bitmaps of the print resolution as one multi-page TIFF at `output`, or as numbered
 * images (OUT-1.png, ...) in the format of its extension; the files in *files. On failure
 * none is left, and *error says why. */
bool WriteBitmapFiles(const std::string &output, bool oneTiff,
                      const std::vector<std::unique_ptr<OwnedBitmap>> &bitmaps, const SymbolOptions &options,
                      std::vector<std::string> *files, std::string *error);

enum class PartFilesFailure { kNone, kTooLarge, kUnwritten };

/* Writes the files and lists them in *files; on failure none of them is left, *error says
 * why (kTooLarge: a part is beyond what the image layer reads back). */
PartFilesFailure WritePartFiles(const std::string &output, const std::vector<SheetSymbol> &parts,
                                const SymbolOptions &options, std::vector<std::string> *files, std::string *error);

} // namespace dw::sheets
