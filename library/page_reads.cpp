/*
 * Reads pages on worker threads and hands the results to one consumer in page order. ReadPages
 * gives each page a slot of its own, which a worker fills by way of ForEachPage and ReadPage and
 * the delivery step then empties. The workers share the progress count, kept under a mutex, and an
 * atomic flag that makes pages not yet begun do nothing after a cancel.
 */
#include "library/page_reads.h"

#include "document/part.h"
#include "readroad/memory_budget.h"
#include "readroad/other_symbols.h"
#include "readroad/page_workers.h"
#include "readroad/payload_buffer.h"
#include "readroad/read_road.h"

#include <atomic>
#include <mutex>

namespace dw::library {
namespace {

void ReadPage(const dw::PageImage &page, PageRead *read) {
    const std::span<uint8_t> buffer = dw::PayloadBuffer();
    const dw::ReadOptions options;
    ReadParams request = dw::RequestWithOptions(page, buffer.data(), uint32_t(buffer.size()), options);
    read->result = ReadDotweave(&request);
    if (read->result != DW_OK) return;
    std::vector<uint8_t> decoded = dw::KeptPayload(buffer, request.outputLength);
    // Only a document part leads to the second search for every symbol. If that finds none, the
    // symbol already decoded is used, so a successful read gives at least one.
    if (dw::IsDocumentPart(decoded)) read->symbols = dw::ReadEverySymbol(page, options);
    if (read->symbols.empty()) read->symbols.push_back(std::move(decoded));
}

} // namespace

bool ForEachPage(const dw_reader &reader, const std::function<void(size_t, const dw::PageImage *)> &read,
                 const std::function<void(size_t)> &deliver) {
    dw::MemoryBudget budget(dw::kDefaultMemoryBudget);
    std::atomic<bool> cancelled{false};
    std::mutex told;
    uint32_t done = 0;
    auto work = [&](size_t k) {
        if (cancelled) return;
        const dw_reader_page &source = reader.pages[k];
        dw::PageImage loaded;
        std::string error;
        if (!source.file.path.empty() && !dw::LoadPageImageAt(source.file.path, source.file.index, &loaded, &error)) {
            read(k, nullptr);
        } else {
            const dw::PageImage &page = source.file.path.empty() ? source.image : loaded;
            // Taken after loading, since the cost is worked out from the page, and held until
            // `read` returns.
            const dw::BudgetHold hold(budget, dw::ReadCost(page));
            read(k, &page);
        }
        // The callback runs under the lock, so its calls do not overlap and `done` rises by one
        // each time: three pages are told as 1, 2, 3 whichever finishes first. An answer other
        // than 1 cancels.
        const std::lock_guard<std::mutex> lock(told);
        ++done;
        if (reader.progress != nullptr &&
            reader.progress(reader.progressUser, DW_STAGE_READING, done, uint32_t(reader.pages.size())) != 1)
            cancelled = true;
    };
    dw::RunOnPagesInOrder(reader.pages.size(), 0, work, [&](size_t k) {
        if (!cancelled) deliver(k);
    });
    return !cancelled;
}

bool ReadPages(const dw_reader &reader, const std::function<void(const PageRead &)> &take) {
    std::vector<PageRead> reads(reader.pages.size());
    const bool read = ForEachPage(
        reader,
        [&](size_t k, const dw::PageImage *page) {
            if (page == nullptr) reads[k].result = DW_ERR_IMAGE;
            else ReadPage(*page, &reads[k]);
        },
        [&](size_t k) {
            const PageRead gathered = std::move(reads[k]); /* the page's read let go once taken */
            take(gathered);
        });
    if (!read) return false;
    for (const std::vector<uint8_t> &symbol : reader.partSymbols) take(PageRead{DW_OK, {symbol}});
    return true;
}

} // namespace dw::library
