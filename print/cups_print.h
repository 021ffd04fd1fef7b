#pragma once
/* A CUPS queue that a symbol page is printed on exactly as laid out. */
#include "print/cups_connection.h"
#include "print/job_options.h"
#include "print/pdf_surface.h"
#include "print/print_job.h"
#include "print/queue_check.h"

#include <string>
#include <vector>

namespace dw {

class CupsQueue {
public:
    /* The named destination, or the default one when `printer` is empty. */
    CupsQueue(CupsConnection &connection, const std::string &printer);
    ~CupsQueue();
    CupsQueue(const CupsQueue &) = delete;
    CupsQueue &operator=(const CupsQueue &) = delete;

    bool ok() const { return dest_ != nullptr; }
    const std::string &error() const { return error_; }
    const std::string &name() const { return name_; }

    /* The queue's own size of the paper (PPD drivers mostly round A4 to 595 × 842 pt), or
     * the nominal one when the queue does not list it. */
    SheetSize Sheet(Paper paper) const;
    /* What the queue cannot honour (QueueProblems). */
    std::vector<std::string> Problems(const SymbolPlacement &placement) const;
    /* Sends the PDF with the queue's saved options less those that would change the
     * layout, then the request's own, then those that pin paper, resolution, colour and
     * layout (SymbolJobOptions), which no earlier one can override. The job id, or 0 with
     * *error. */
    int Print(const PrintRequest &request, std::string *error) const;

private:
    CupsConnection &connection_;
    cups_dest_t *dest_ = nullptr;
    cups_dinfo_t *info_ = nullptr;
    std::string name_, error_;
};

} // namespace dw
