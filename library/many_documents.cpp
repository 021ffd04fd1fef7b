/* The many-documents read: every symbol of the pages and part files a reader holds sorted
 * by the document it belongs to, as `dotweave decode` sorts many pages, and every whole
 * document unpacked with the caller's password; the others say which parts are missing. */
#include "document/document_stack.h"
#include "library/caller_unpack.h"
#include "library/handles.h"
#include "library/page_reads.h"

namespace {

// The name and part count are taken before decoding, so a document that cannot be put together
// still tells both. Unpacking runs only once Decoded has answered DW_OK.
dw::library::DocumentRead ReadOne(const dw_reader &reader, const dw::StackedDocument &stacked) {
    dw::library::DocumentRead read;
    read.name = stacked.Name();
    read.partCount = stacked.parts.count();
    if (stacked.inParts()) read.missing = stacked.parts.Missing();
    std::vector<uint8_t> decoded;
    read.result = stacked.Decoded(&decoded);
    if (read.result == DW_OK) read.result = dw::library::UnpackForCaller(decoded, reader, &read.document);
    if (read.result != DW_OK) read.document = {};
    return read;
}

// A page that fails does not stop the read. Its failure is kept, the first one winning, and
// answered only when the stack ends up empty.
int32_t ReadDocuments(dw_reader *reader, uint32_t *found) {
    dw::DocumentStack stack;
    int32_t firstFailure = DW_OK;
    const bool read = dw::library::ReadPages(*reader, [&](const dw::library::PageRead &page) {
        int32_t result = page.result;
        // Once a symbol is refused, the ones after it on the same page are skipped.
        for (const std::vector<uint8_t> &symbol : page.symbols)
            if (result == DW_OK) result = stack.Take(symbol, {});
        if (result != DW_OK && firstFailure == DW_OK) firstFailure = result;
    });
    if (!read) return DW_ERR_CANCELLED;
    if (stack.empty()) return firstFailure == DW_OK ? DW_ERR_BAD_REQUEST : firstFailure;
    int32_t result = DW_OK;
    for (const dw::StackedDocument &stacked : stack.documents()) {
        reader->documents.push_back(ReadOne(*reader, stacked));
        // Every document is read and listed even after one failed, and the answer is the first
        // failure in stack order: results of DW_OK, DW_ERR_NOT_DOCUMENT and DW_OK return
        // DW_ERR_NOT_DOCUMENT with *found at 3.
        if (result == DW_OK) result = reader->documents.back().result;
    }
    if (found != nullptr) *found = uint32_t(reader->documents.size());
    return result;
}

const dw::library::DocumentRead *DocumentAt(const dw_reader *reader, uint32_t index) {
    return reader == nullptr || index >= reader->documents.size() ? nullptr : &reader->documents[index];
}

} // namespace

extern "C" {

DW_API int32_t dw_reader_read_documents(dw_reader *reader, uint32_t *found) {
    if (found != nullptr) *found = 0;
    if (reader == nullptr) return DW_ERR_BAD_REQUEST;
    // Cleared before the checks below, so a refused or cancelled call leaves no documents of an
    // earlier one. Pointers handed out by dw_reader_document end here.
    reader->documents.clear();
    if (reader->pages.empty() && reader->partSymbols.empty()) return DW_ERR_BAD_REQUEST;
    return dw::library::Guarded([&] { return ReadDocuments(reader, found); });
}

// The pointers lead into the reader's own records and last until the next dw_reader_read_documents
// or the reader is freed. A document that failed can still give its name, with null bytes and a
// length of 0.
DW_API int32_t dw_reader_document(const dw_reader *reader, uint32_t index, const char **name, const uint8_t **bytes,
                                  uint32_t *length) {
    const dw::library::DocumentRead *document = DocumentAt(reader, index);
    if (name != nullptr) *name = document ? document->name.c_str() : nullptr;
    if (bytes != nullptr) *bytes = document && document->result == DW_OK ? document->document.bytes.data() : nullptr;
    if (length != nullptr) *length = document ? uint32_t(document->document.bytes.size()) : 0;
    return document ? document->result : DW_ERR_BAD_REQUEST;
}

// Returns how many parts are missing, not how many were written, so a caller can ask with null
// `parts` first and then size its array. With 5 missing and a size of 3, three numbers are written
// and 5 is returned.
DW_API uint32_t dw_reader_document_missing(const dw_reader *reader, uint32_t index, uint32_t *count, uint32_t *parts,
                                           uint32_t size) {
    const dw::library::DocumentRead *document = DocumentAt(reader, index);
    if (count != nullptr) *count = document ? document->partCount : 0;
    if (document == nullptr) return 0;
    for (uint32_t k = 0; parts != nullptr && k < size && k < document->missing.size(); ++k)
        parts[k] = document->missing[k];
    return uint32_t(document->missing.size());
}

} /* extern "C" */
