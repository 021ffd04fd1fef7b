/* libjpeg's errors as a long jump back to the caller's setjmp with the library's message
 * kept, since its own handler ends the process. */
#ifndef DW_IMAGING_JPEG_ERROR_JUMP_H
#define DW_IMAGING_JPEG_ERROR_JUMP_H

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace dw {

struct JpegErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

/* The error_exit of a jpeg_error_mgr that is the first member of a JpegErrorJump. */
[[noreturn]] inline void JumpOnJpegError(j_common_ptr info) {
    JpegErrorJump *e = reinterpret_cast<JpegErrorJump *>(info->err);
    info->err->format_message(info, e->message);
    std::longjmp(e->jump, 1);
}

} // namespace dw

#endif
