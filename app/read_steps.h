#pragma once
/* The steps of a read in words, for the main view: the reader's and the unpacking's
 * progress events become "Found the symbol", "Corrected 312 damaged bytes", "Decrypted",
 * "Expanded"; the status lines with the reader's details stay in the Details pane. */
#include <QString>

#include <cstdint>
#include <optional>

namespace dw::app {

class ReadSteps {
public:
    /* The step an event completes, once per read of a symbol; nothing for the others. */
    std::optional<QString> Event(int32_t event, int32_t value, intptr_t detail);

    /* Bytes of a read status map that the reader did not read cleanly at once: every
     * status but 0 and 203, the bytes the error correction had to repair or fill in. */
    static qint64 DamagedBytes(const uint8_t *status, qint64 size);

    /* The next document of a stack is unpacked: its decrypting and expanding are its own steps. */
    void NextDocument() { decrypted_ = expanded_ = false; }

private:
    bool found_ = false, corrected_ = false, decrypted_ = false, expanded_ = false;
    uint32_t dataLines_ = 0; /* of the symbol being read */
};

} // namespace dw::app
