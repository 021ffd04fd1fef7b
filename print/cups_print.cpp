/*
 * Looks up a print destination over a borrowed connection and submits PDF files to it with the
 * layout options pinned. The constructor leaves dest_ null and error_ set when the server or the
 * printer cannot be had; Print uses dest_ unchecked, so ok() must be true before it is called.
 * info_ may be null even then: Sheet falls back to the nominal size and Problems reports nothing.
 */
#include "print/cups_print.h"

namespace dw {

CupsQueue::CupsQueue(CupsConnection &connection, const std::string &printer) : connection_(connection) {
    if (!connection.Answers()) {
        error_ = connection.Reason();
        return;
    }
    // A null name asks CUPS for the default destination.
    dest_ = cupsGetNamedDest(connection.http(), printer.empty() ? nullptr : printer.c_str(), nullptr);
    if (dest_ == nullptr) {
        const std::string what = printer.empty() ? "no default printer" : "no printer \"" + printer + "\"";
        error_ = what + " on " + connection.Server() + ": " + connection.Reason();
        return;
    }
    name_ = dest_->name;
    info_ = cupsCopyDestInfo(connection.http(), dest_);
}

CupsQueue::~CupsQueue() {
    if (info_ != nullptr) cupsFreeDestInfo(info_);
    if (dest_ != nullptr) cupsFreeDests(1, dest_);
}

SheetSize CupsQueue::Sheet(Paper paper) const {
    cups_size_t size;
    if (info_ == nullptr || !cupsGetDestMediaByName(connection_.http(), dest_, info_, PaperSizeOf(paper).pwgName,
                                                    CUPS_MEDIA_FLAGS_DEFAULT, &size))
        return SheetSizeOf(paper);
    // CUPS gives sizes in 1/100 mm, 2540 to the inch: 21000 becomes about 595.28 pt.
    return {size.width * 72.0 / 2540.0, size.length * 72.0 / 2540.0};
}

std::vector<std::string> CupsQueue::Problems(const SymbolPlacement &placement) const {
    if (info_ == nullptr) return {};
    return QueueProblems(connection_.http(), dest_, info_, placement);
}

int CupsQueue::Print(const PrintRequest &request, std::string *error) const {
    // cupsAddOption replaces an option already in the list, so the order of the three loops sets
    // the precedence: a request's value beats the saved one, and the symbol's own options, added
    // last, beat both. Moving them earlier would let others change the layout.
    cups_option_t *options = nullptr;
    int count = 0;
    for (int i = 0; i < dest_->num_options; ++i)
        if (ReservedOptionReason(dest_->options[i].name) == nullptr)
            count = cupsAddOption(dest_->options[i].name, dest_->options[i].value, count, &options);
    for (const JobOption &o : request.options)
        if (ReservedOptionReason(o.first) == nullptr)
            count = cupsAddOption(o.first.c_str(), o.second.c_str(), count, &options);
    const SymbolPlacement &p = request.placement;
    for (const JobOption &o : SymbolJobOptions(p.paper, p.dpiX, p.dpiY, request.copies))
        count = cupsAddOption(o.first.c_str(), o.second.c_str(), count, &options);
    const int id = cupsPrintFile2(connection_.http(), name_.c_str(), request.pdfPath.c_str(), request.title.c_str(),
                                  count, options);
    if (id == 0) *error = "printing on \"" + name_ + "\" failed: " + connection_.Reason();
    cupsFreeOptions(count, options);
    return id;
}

} // namespace dw
