#pragma once
/* The documents of a stack of pages (or of part files) written into one folder, and the
 * report of each: written, or why not, with the pages its symbols were found on. decode
 * and assemble end this way. */
#include "document/document_stack.h"
#include "document/pack.h"
#include "tools/decode_output.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dw::cli {

/* A document's decoded data unpacked (its password asked for): the document, or the
 * result, exit code and text of the failure. */
struct UnpackAnswer {
    int32_t result = 0;
    int exitCode = 0;
    std::string text;
    const UnpackedDocument *document = nullptr; /* on success, valid until the next unpack */
};
using DocumentUnpacker = std::function<UnpackAnswer(std::vector<uint8_t> decoded)>;

/* What became of one document. */
struct DocumentOutcome {
    int32_t result = 0;  /* 1 written */
    int exitCode = 0;    /* the exit code of its failure */
    std::string name;    /* the stored name; empty while the parts holding it are missing */
    std::string file;    /* the file written, in the folder */
    std::string text;    /* why it was not written */
    size_t bytes = 0;
    bool encrypted = false, compressed = false;
    bool renamed = false; /* written under a distinct name: an earlier document of the call has its name */
    uint16_t parts = 0;  /* 0: a single symbol */
    std::vector<uint16_t> missing;
};

using UnreadPages = std::vector<std::pair<std::string, int32_t>>;
/* Pages or files that gave nothing, with what to say of each. */
using SkippedInputs = std::vector<std::pair<std::string, std::string>>;

/* The unread pages with the message of each: the loader's own words for a page that did not
 * load (`loadErrors`, by label), else its result's. */
SkippedInputs SkippedPages(const UnreadPages &unread, const std::map<std::string, std::string> &loadErrors = {});

/* A name for a document whose stored name an earlier document of the call took: the
 * first of "STEM-2.EXT", "STEM-3.EXT", ... that neither took and no file in the folder
 * has, shortened to stay a plain name; `taken` gets it. */
std::string DistinctName(const std::string &name, const std::string &directory, std::vector<std::string> *taken);

/* Writes every whole document of the stack into target.directory (an existing file of
 * its name replaced only with `overwrite`, a name taken by an earlier document of the
 * call never: the later one gets a DistinctName) and reports each, the skipped inputs before them
 * and a summary; with --json one object lists them all. 0 when every document was
 * written; kExitSomeDocuments when some were; else the first document's exit code. */
int WriteStack(const DocumentStack &stack, const SkippedInputs &skipped, const DecodeOutput &target, bool overwrite,
               const DocumentUnpacker &unpack);

} // namespace dw::cli
