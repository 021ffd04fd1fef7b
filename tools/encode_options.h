#pragma once
/* The option groups of the commands that make a symbol from a document: encode and print. */
#include "tools/document_options.h"
#include "tools/page_options.h"
#include "tools/symbol_options.h"

namespace dw::cli {

/* The symbol and sheet options with the document's own. */
struct EncodeOptions : sheets::SheetOptions {
    DocumentOptions document;
};

/* Offers the option to each group in turn. */
inline OptionUse ApplyEncodeOption(int option, const char *value, EncodeOptions *o, std::string *error) {
    OptionUse use = ApplySymbolOption(option, value, &o->symbol, error);
    if (use == OptionUse::NotMine) use = ApplyDocumentOption(option, value, &o->document, error);
    if (use == OptionUse::NotMine) use = ApplyPageOption(option, value, &o->page, error);
    return use;
}

} // namespace dw::cli
