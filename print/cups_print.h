#pragma once
/* Sends a symbol page to a CUPS queue so that it is printed exactly as laid out. */
#include "print/cups_connection.h"
#include "print/job_options.h"
#include "print/queue_check.h"

#include <string>
#include <vector>

namespace dw {

struct PrintRequest {
    std::string pdfPath;
    std::string printer; /* empty: the default destination */
    std::string title;
    SymbolPlacement placement;
    int copies = 1;
    std::vector<JobOption> options; /* passed on, after the queue's saved options */
    bool force = false;             /* send even when the queue cannot honour the page */
};

/* What became of a print request: the CUPS job id, or 0 and the reason. `problems` lists
 * what the queue cannot honour; without `force` any of them stops the job. */
struct PrintJob {
    int id = 0;
    std::string printer;
    std::string error;
    std::vector<std::string> problems;
};

/* The PDF goes out with the queue's saved options less those that would change the
 * layout, then the request's own options, then the options that pin paper, resolution,
 * colour and layout (SymbolJobOptions), which no earlier one can override. */
PrintJob PrintPdfOnCups(const CupsConnection &connection, const PrintRequest &request);

} // namespace dw
