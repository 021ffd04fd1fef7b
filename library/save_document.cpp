/* dw_save_document: a document's bytes written by the safe writer, as decode writes them. */
#include "document/file_name.h"
#include "document/safe_write.h"
#include "library/handles.h"

#include <cerrno>
#include <span>

// error_number is set to 0 before the arguments are checked, so a refused request leaves no stale
// value in it.
extern "C" DW_API int32_t dw_save_document(const char *folder, const char *name, const uint8_t *bytes,
                                           uint32_t length, int32_t overwrite, int32_t *error_number) {
    if (error_number != nullptr) *error_number = 0;
    if (folder == nullptr || *folder == '\0' || name == nullptr || (bytes == nullptr && length != 0))
        return DW_ERR_BAD_REQUEST;
    // Declared outside the guarded call, so the reason is still at hand after it.
    int error = 0;
    const int32_t r = dw::library::Guarded([&] {
        return dw::WriteDocumentFile(folder, name, std::span<const uint8_t>(bytes, length), overwrite != 0, &error);
    });
    if (error_number != nullptr) *error_number = error;
    if (r == DW_OK || r == DW_ERR_MEMORY) return r;
    // EINVAL with a name that is not a plain file name is the caller's mistake; with a plain name
    // it counts as a failed write.
    return error == EINVAL && !dw::IsPlainFileName(name) ? int32_t{DW_ERR_BAD_REQUEST} : int32_t{DW_ERR_WRITE};
}
