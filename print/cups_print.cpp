#include "print/cups_print.h"

namespace dw {

PrintJob PrintPdfOnCups(const CupsConnection &connection, const PrintRequest &request) {
    PrintJob job;
    if (connection.http() == nullptr) return job.error = connection.Reason(), job;
    cups_dest_t *dest = cupsGetNamedDest(connection.http(), request.printer.empty() ? nullptr : request.printer.c_str(),
                                         nullptr);
    if (dest == nullptr) {
        const std::string what = request.printer.empty() ? "no default printer" : "no printer \"" + request.printer + "\"";
        job.error = what + " on " + connection.Server() + ": " + connection.Reason();
        return job;
    }
    job.printer = dest->name;
    job.problems = QueueProblems(connection.http(), dest, request.placement);
    if (!job.problems.empty() && !request.force) {
        cupsFreeDests(1, dest);
        return job;
    }
    cups_option_t *options = nullptr;
    int count = 0;
    for (int i = 0; i < dest->num_options; ++i)
        if (ReservedOptionReason(dest->options[i].name) == nullptr)
            count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
    for (const JobOption &o : request.options)
        if (ReservedOptionReason(o.first) == nullptr) count = cupsAddOption(o.first.c_str(), o.second.c_str(), count, &options);
    const SymbolPlacement &p = request.placement;
    for (const JobOption &o : SymbolJobOptions(p.paper, p.dpiX, p.dpiY, request.copies))
        count = cupsAddOption(o.first.c_str(), o.second.c_str(), count, &options);
    job.id = cupsPrintFile2(connection.http(), dest->name, request.pdfPath.c_str(), request.title.c_str(), count, options);
    if (job.id == 0) job.error = "printing on \"" + job.printer + "\" failed: " + connection.Reason();
    cupsFreeOptions(count, options);
    cupsFreeDests(1, dest);
    return job;
}

} // namespace dw
