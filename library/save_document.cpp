/* dw_reader_save: the document a read put together, written by the safe writer. */
#include "document/safe_write.h"
#include "library/handles.h"

#include <cerrno>

extern "C" DW_API int32_t dw_reader_save(const dw_reader *reader, const char *folder, int32_t overwrite,
                                         int32_t *error_number) {
    if (error_number != nullptr) *error_number = 0;
    if (reader == nullptr || folder == nullptr || *folder == '\0' || reader->document.fileName.empty())
        return DW_ERR_BAD_REQUEST;
    int error = 0;
    const int32_t r = dw::library::Guarded([&] {
        return dw::WriteDocumentFile(folder, reader->document.fileName, reader->document.bytes, overwrite != 0,
                                     &error);
    });
    if (error_number != nullptr) *error_number = error;
    return r == DW_OK ? r : r == DW_ERR_MEMORY ? r : int32_t{DW_ERR_WRITE};
}
