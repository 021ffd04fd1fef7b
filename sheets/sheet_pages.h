#pragma once
/* A PDF or PostScript file of sheets: one symbol placed as PrintGrid places it, or the
 * parts of a document, as many on each sheet as the layout puts there, each bitmap dot for
 * dot at whole printer dots with its caption as text below it. */
#include "print/pdf_surface.h"
#include "sheets/sheet_layout.h"
#include "sheets/sheet_parts.h"

#include <string>
#include <vector>

namespace dw::sheets {

/* What a file of sheets holds. */
struct SheetContent {
    const MonoBitmap *single = nullptr;              /* one bitmap at the page offsets, or */
    GridParams singleParams{};                       /* (its resolutions) */
    std::string singleCaption;                       /* drawn below it where the sheet has room */
    const std::vector<SheetSymbol> *parts = nullptr; /* the parts where the layout puts them */
    const std::vector<Placement> *placements = nullptr;
};

/* Writes the file; false when it could not be, with the writer's failure in *result (DW_OK
 * when the file was the trouble) and a message in *error; then path is as it was. */
bool WriteSheets(const std::string &path, PageFormat format, SheetSize sheet, const SheetOptions &options,
                 const SheetContent &content, ProgressCallback progress, int32_t *result, std::string *error);

} // namespace dw::sheets
