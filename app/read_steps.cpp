/*
 * Turns numeric progress events into step texts and uses flags to hold back repeats. The geometry
 * event gives no text, but its line count is kept because the later correction event needs it to
 * size the status map.
 */
#include "app/read_steps.h"

#include "app/texts.h"
#include "dotweave/reader.h"

namespace dw::app {

qint64 ReadSteps::DamagedBytes(const uint8_t *status, qint64 size) {
    qint64 damaged = 0;
    // Statuses 0, 203, 1, 7 count as 2.
    for (qint64 i = 0; i < size; ++i) damaged += status[i] != 0 && status[i] != 203;
    return damaged;
}

std::optional<QString> ReadSteps::Event(int32_t event, int32_t value, intptr_t detail) {
    switch (event) {
    case DW_EV_GEOMETRY: dataLines_ = uint32_t(detail); return std::nullopt;
    case DW_EV_CORRECTION:
        if (found_) return std::nullopt;
        found_ = true;
        return QString(text::kFoundSymbol);
    case DW_EV_CORRECTED: {
        const auto *buffers = reinterpret_cast<const DecodeBuffers *>(detail);
        if (value != DW_OK || corrected_ || !buffers || !buffers->status) return std::nullopt;
        corrected_ = true;
        // 100 characters per line and 50 data lines make 5000 bytes; with no geometry event
        // before, the size and the count are 0.
        const qint64 size = qint64(buffers->charsPerLine) * qint64(dataLines_);
        return text::Corrected(DamagedBytes(buffers->status, size));
    }
    case 111: /* decrypting, value percent */
        if (value < 100 || decrypted_) return std::nullopt;
        decrypted_ = true;
        return QString(text::kDecrypted);
    case 110: /* decompressing, value percent */
        if (value < 100 || expanded_) return std::nullopt;
        expanded_ = true;
        return QString(text::kExpanded);
    default: return std::nullopt;
    }
}

} // namespace dw::app
