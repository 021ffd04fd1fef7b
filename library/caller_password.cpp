/*
 * Adapts the reader's password callback to the function the unpacking calls, and takes an answer
 * only after checking its length and bytes.
 */
#include "library/caller_password.h"

#include "payload/wipe.h"

#include <cstring>

namespace dw::library {

PasswordSource AskCaller(const dw_reader &reader) {
    // The reader is held by reference, so it must outlive the returned function.
    return [&reader](int attempt, std::string *password) -> int32_t {
        if (reader.password == nullptr) return 0;
        char buffer[DW_MAX_PASSWORD];
        const int32_t n = reader.password(reader.passwordUser, attempt, buffer, DW_MAX_PASSWORD);
        const bool given = n >= 1 && uint32_t(n) <= DW_MAX_PASSWORD && std::memchr(buffer, 0, size_t(n)) == nullptr;
        if (given) password->assign(buffer, size_t(n));
        WipeSecret(buffer, sizeof buffer);
        return given ? 1 : 0;
    };
}

} // namespace dw::library
