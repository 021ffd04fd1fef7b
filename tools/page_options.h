#pragma once
/* A symbol placed on a printable page: PDF or PostScript at the printer's resolution. */
#include "print/pdf_surface.h"
#include "sheets/sheet_options.h"
#include "tools/symbol_options.h"

#include <getopt.h>
#include <string>

namespace dw::cli {

using sheets::PageOptions;

enum { kOptPaper = 500, kOptLeft, kOptTop };
extern const struct option kPageLongOptions[];
extern const char *const kPageOptionsHelp;

OptionUse ApplyPageOption(int option, const char *value, PageOptions *options, std::string *error);

/* True for the extensions that make a page rather than an image: .pdf and .ps. */
bool IsPagePath(const std::string &path, PageFormat *format);

/* Puts the symbol on a page, with the caption below it when one is given, and writes it;
 * returns an exit code. Diagnostics start with `command` ("dotweave print: ..."). The
 * sheet is the paper's nominal size unless given. */
int WriteSymbolPage(const std::string &path, PageFormat format, const PageOptions &page, GridParams params,
                    const MonoBitmap &bitmap, const char *command = "dotweave", const SheetSize *sheet = nullptr,
                    const std::string &caption = {});

} // namespace dw::cli
