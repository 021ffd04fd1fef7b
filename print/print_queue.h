#pragma once
/* A printer queue as the print command uses it, behind dotweave-cups.so: the CUPS library
 * and what it brings are loaded only when something is printed (imaging/module_loader.h). */
#include "print/pdf_surface.h"
#include "print/print_job.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dw {

/* As CupsQueue (cups_print.h), with the connection it was opened on. */
class PrintQueue {
public:
    virtual ~PrintQueue() = default;
    virtual const std::string &name() const = 0;
    virtual SheetSize Sheet(Paper paper) const = 0;
    virtual std::vector<std::string> Problems(const SymbolPlacement &placement) const = 0;
    virtual int Print(const PrintRequest &request, std::string *error) const = 0;
    /* As WaitForJob (job_wait.h). */
    virtual JobEnd Wait(int jobId, void (*report)(const std::string &state)) const = 0;
};

struct CupsModule {
    static constexpr const char *kFile = "dotweave-cups.so";
    static constexpr const char *kEntry = "dotweave_cups_module";
    static constexpr uint32_t kVersion = 1;

    uint32_t version;
    /* The named queue, or the default one when `printer` is empty, on a connection whose
     * every wait is bounded by `timeoutSeconds`; null with *error. */
    std::unique_ptr<PrintQueue> (*open)(int timeoutSeconds, const std::string &printer, std::string *error);
};

/* Loads the module and opens the queue; null with *error, also when the module is missing. */
std::unique_ptr<PrintQueue> OpenPrintQueue(int timeoutSeconds, const std::string &printer, std::string *error);

} // namespace dw
