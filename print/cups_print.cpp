#include "print/cups_print.h"

#include <cups/cups.h>

namespace dw {
namespace {

std::string Reason() {
    const char *text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? std::string(": ") + text : std::string();
}

} // namespace

PrintJob PrintPdfOnCups(const std::string &pdfPath, const std::string &printer, const std::string &title,
                        uint16_t dpi) {
    PrintJob job;
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.empty() ? nullptr : printer.c_str(), nullptr);
    if (dest == nullptr) {
        job.error = (printer.empty() ? std::string("no default printer") : "no printer \"" + printer + "\"") +
                    " available" + Reason();
        return job;
    }
    cups_option_t *options = nullptr;
    int count = 0;
    for (int i = 0; i < dest->num_options; ++i)
        count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
    /* the page is laid out in printer dots already: any scaling would break the symbol */
    count = cupsAddOption("print-scaling", "none", count, &options);
    if (dpi != 0)
        count = cupsAddOption("printer-resolution", (std::to_string(dpi) + "dpi").c_str(), count, &options);
    job.id = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, pdfPath.c_str(), title.c_str(), count, options);
    if (job.id == 0)
        job.error = "printing on \"" + std::string(dest->name) + "\" failed" + Reason();
    cupsFreeOptions(count, options);
    cupsFreeDests(1, dest);
    return job;
}

} // namespace dw
