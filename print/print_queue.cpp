/*
 * Opens a printer queue through the CUPS module's own `open`, so a failed load and a failed open
 * both come back as null.
 */
#include "print/print_queue.h"

#include "imaging/module_loader.h"

namespace dw {

std::unique_ptr<PrintQueue> OpenPrintQueue(int timeoutSeconds, const std::string &printer, std::string *error) {
    std::string why;
    const CupsModule *module = LoadModuleTable<CupsModule>(&why);
    if (module == nullptr) {
        *error = "cannot print: " + why;
        return nullptr;
    }
    return module->open(timeoutSeconds, printer, error);
}

} // namespace dw
