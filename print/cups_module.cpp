/* The entry of dotweave-cups.so: PrintQueue on CupsQueue and its connection. */
#include "print/cups_print.h"
#include "print/job_wait.h"
#include "print/print_queue.h"

namespace {

// Owns the connection together with the queue that uses it, so the single object handed out
// through the module table keeps both alive.
class CupsPrintQueue : public dw::PrintQueue {
public:
    CupsPrintQueue(int timeoutSeconds, const std::string &printer)
        : connection_(timeoutSeconds), queue_(connection_, printer) {}
    bool ok() const { return queue_.ok(); }
    const std::string &error() const { return queue_.error(); }

    const std::string &name() const override { return queue_.name(); }
    dw::SheetSize Sheet(dw::Paper paper) const override { return queue_.Sheet(paper); }
    std::vector<std::string> Problems(const dw::SymbolPlacement &placement) const override {
        return queue_.Problems(placement);
    }
    int Print(const dw::PrintRequest &request, std::string *error) const override {
        return queue_.Print(request, error);
    }
    dw::JobEnd Wait(int jobId, void (*report)(const std::string &state)) const override {
        return dw::WaitForJob(connection_, queue_.name(), jobId, report);
    }

private:
    // Must stay declared before queue_: members are built in this order and destroyed in reverse,
    // and queue_ holds a reference to the connection and uses it in its constructor.
    dw::CupsConnection connection_;
    dw::CupsQueue queue_;
};

// The caller owns the result. On failure the text is copied to *error before the queue holding it
// is destroyed, and null is returned.
std::unique_ptr<dw::PrintQueue> Open(int timeoutSeconds, const std::string &printer, std::string *error) {
    auto queue = std::make_unique<CupsPrintQueue>(timeoutSeconds, printer);
    if (!queue->ok()) {
        *error = queue->error();
        return nullptr;
    }
    return queue;
}

constexpr dw::CupsModule kTable = {dw::CupsModule::kVersion, Open};

} // namespace

// C linkage keeps the symbol name unmangled for a lookup by name; the table is static, so the
// pointer holds as long as the module stays loaded.
extern "C" __attribute__((visibility("default"))) const void *dotweave_cups_module() { return &kTable; }
