#pragma once
/* What a print job is made of, apart from the CUPS library that sends it. */
#include "print/job_options.h"
#include "print/paper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dw {

struct SymbolPlacement {
    Paper paper = Paper::A4;
    uint16_t dpiX = 0, dpiY = 0;
    /* the framed symbol's ink on the sheet, 1/100 mm from the top-left corner */
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PrintRequest {
    std::string pdfPath;
    std::string title;
    SymbolPlacement placement;
    int copies = 1;
    std::vector<JobOption> options; /* passed on, after the queue's saved options */
};

struct JobEnd {
    bool completed = false;
    std::string state;  /* "completed", "aborted", "canceled", "stopped", "held", or "" when unknown */
    std::string reason; /* job-state-reasons and the printer's message, or why the job was lost */
};

} // namespace dw
