#pragma once
#include <cstdint>
#include <string>

namespace dw {

/* What became of a print request: the CUPS job id, or 0 and the reason. */
struct PrintJob {
    int id = 0;
    std::string error;
};

/* Sends a PDF page to a CUPS printer (the default destination when `printer` is empty),
 * unscaled and, when dpi is not 0, at that resolution, so one pixel stays one dot. */
PrintJob PrintPdfOnCups(const std::string &pdfPath, const std::string &printer, const std::string &title,
                        uint16_t dpi);

} // namespace dw
