/* The split read: the pages a reader holds read into part files, without putting any
 * document together, and part files added to a reader as symbols already read, so that
 * the pages of an archive can be read by many processes and their documents put together
 * by one. The part files are those of `dotweave decode --parts-out` (part_file.h). */
#include "document/document_stack.h"
#include "document/part_file.h"
#include "document/safe_write.h"
#include "library/handles.h"
#include "library/page_reads.h"

#include <set>

namespace {

int32_t WriteParts(const dw_reader &reader, const std::string &folder, uint32_t *written) {
    dw::DocumentStack stack;
    std::set<std::string> names;
    int32_t firstFailure = DW_OK, writeFailure = DW_OK;
    const bool read = dw::library::ReadPages(reader, [&](const dw::library::PageRead &page) {
        int32_t result = page.result;
        for (const std::vector<uint8_t> &symbol : page.symbols) {
            if (result == DW_OK) result = stack.Take(symbol, {});
            if (result != DW_OK || writeFailure != DW_OK) continue;
            const std::string name = dw::PartFileName(symbol);
            if (dw::WriteDocumentFile(folder, name, dw::PartFileBytes(symbol), true) != DW_OK)
                writeFailure = DW_ERR_WRITE;
            else
                names.insert(name);
        }
        if (result != DW_OK && firstFailure == DW_OK) firstFailure = result;
    });
    if (written != nullptr) *written = uint32_t(names.size());
    if (!read) return DW_ERR_CANCELLED;
    if (writeFailure != DW_OK) return writeFailure;
    return stack.empty() ? (firstFailure == DW_OK ? DW_ERR_BAD_REQUEST : firstFailure) : DW_OK;
}

int32_t AddParts(dw_reader *reader, const std::string &path) {
    std::vector<std::string> files;
    if (!dw::ListPartFiles(path, &files)) return DW_ERR_BAD_REQUEST;
    std::vector<std::vector<uint8_t>> symbols(files.size());
    std::string why;
    for (size_t k = 0; k < files.size(); ++k)
        if (!dw::ReadPartFile(files[k], &symbols[k], &why)) return DW_ERR_PART_FILE;
    for (std::vector<uint8_t> &symbol : symbols) reader->partSymbols.push_back(std::move(symbol));
    return DW_OK;
}

} // namespace

extern "C" {

DW_API int32_t dw_reader_write_parts(dw_reader *reader, const char *folder, uint32_t *written) {
    if (written != nullptr) *written = 0;
    if (reader == nullptr || folder == nullptr || (reader->pages.empty() && reader->partSymbols.empty()))
        return DW_ERR_BAD_REQUEST;
    return dw::library::Guarded([&] { return WriteParts(*reader, folder, written); });
}

DW_API int32_t dw_reader_add_parts(dw_reader *reader, const char *path) {
    if (reader == nullptr || path == nullptr) return DW_ERR_BAD_REQUEST;
    return dw::library::Guarded([&] { return AddParts(reader, path); });
}

} /* extern "C" */
