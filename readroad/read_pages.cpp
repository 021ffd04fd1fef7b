/* ReadRoad::ReadPages and ReadStack: every page loaded and read on its own road, on the
 * workers, and given to the gathering in the order of the pages as soon as it and every
 * page before it is read. A page's result is dropped once gathered, so what a call holds
 * grows with the symbols it keeps, not with the number of pages. */
#include "document/part.h"
#include "readroad/memory_budget.h"
#include "readroad/other_symbols.h"
#include "readroad/page_workers.h"
#include "readroad/read_road.h"

#include <memory>
#include <thread>

namespace dw {
namespace {

/* A page's status lines, kept to be shown in the order of the pages; its progress
 * events go straight on when it is read on the thread of the front end, else nowhere
 * (front ends are not made for other threads); whether the read is cancelled is the
 * front end's answer on every thread. */
class PageRecorder : public StatusSink {
public:
    PageRecorder(StatusSink *live, const StatusSink &front) : live_(live), front_(front) {}
    std::vector<std::string> lines;
    void StatusLine(const std::string &line) override { lines.push_back(line); }
    void ProgressEvent(int32_t event, int32_t value, intptr_t detail) override {
        if (live_) live_->ProgressEvent(event, value, detail);
    }
    bool Cancelled() const override { return front_.Cancelled(); }

private:
    StatusSink *live_;
    const StatusSink &front_;
};

/* Reading never asks for a password or shows a message; unpacking does, after the pages. */
class NoQuestions : public PasswordPrompt, public MessageBoxes {
public:
    bool AskPassword(int, std::string *) override { return false; }
    MessageAnswer ShowMessage(int, const std::string &) override { return MessageAnswer::kOk; }
};

} // namespace

/* What one page's road left until it is gathered. */
struct ReadRoad::PageRead {
    std::vector<std::string> lines;
    std::string lastStepLine;
    std::string loadError; /* the loader's words when the page did not load, without its file's name */
    int32_t result = 0;
    bool readerCalled = false;
    ReadParams request{};
    std::vector<std::vector<uint8_t>> symbols; /* the page's symbol, and its others beside a part */
};

void ReadRoad::ReadOnePage(const PageInput &input, const ReadOptions &options, MemoryBudget &budget,
                           bool live, PageRead *read) const {
    PageRecorder recorder(live ? &ends_.status : nullptr, ends_.status);
    NoQuestions none;
    const FrontEnd ends{recorder, none, none};
    ReadRoad road(ends);
    int32_t result = road.LoadImage(input);
    if (result == DW_OK) {
        const BudgetHold hold(budget, ReadCost(road.page_));
        result = road.ReadSymbol(options);
        if (result == DW_OK && IsDocumentPart(road.decoded_)) read->symbols = ReadEverySymbol(road.page_, options);
    }
    if (result == DW_OK && read->symbols.empty()) read->symbols.push_back(std::move(road.decoded_));
    if (road.step_ == ReadStep::kLoad && result != DW_OK) {
        const std::string prefix = input.path + ": ";
        const std::string &said = road.loadError_;
        read->loadError = said.compare(0, prefix.size(), prefix) == 0 ? said.substr(prefix.size()) : said;
    }
    read->result = result;
    read->readerCalled = road.readerCalled_;
    read->request = road.request_;
    read->lastStepLine = road.lastStepLine_;
    read->lines = std::move(recorder.lines);
}

int32_t ReadRoad::ReadEveryPage(const std::vector<std::string> &paths, const ReadOptions &options,
                                const SymbolTaker &take, std::vector<std::pair<std::string, int32_t>> *unread) {
    pageLimits_.clear();
    loadErrors_.clear();
    const std::vector<PageInput> pages = ListPages(paths, &pageLimits_);
    std::vector<PageRead> reads(pages.size());
    MemoryBudget budget(options.memoryBudget);
    const std::thread::id frontThread = std::this_thread::get_id();
    int32_t firstFailure = DW_OK;
    bool taken = false;
    auto gather = [&](size_t k) {
        PageRead read = std::move(reads[k]);
        for (const std::string &line : read.lines) Line(line);
        const std::string label = pages[k].Label(pages[k].path);
        int32_t result = read.result;
        for (const std::vector<uint8_t> &symbol : read.symbols)
            if (result == DW_OK) result = take(symbol, label);
        lastStepLine_ = read.lastStepLine;
        Finish(result);
        if (read.readerCalled) readerCalled_ = true, request_ = read.request;
        if (result == DW_OK) return void(taken = true);
        if (firstFailure == DW_OK) firstFailure = result;
        if (!read.loadError.empty()) loadErrors_[label] = read.loadError;
        unread->emplace_back(label, result);
    };
    RunOnPagesInOrder(
        pages.size(), options.workers,
        [&](size_t k) {
            ReadOnePage(pages[k], options, budget, std::this_thread::get_id() == frontThread, &reads[k]);
        },
        gather);
    return taken ? DW_OK : firstFailure == DW_OK ? DW_ERR_BAD_REQUEST : firstFailure;
}

int32_t ReadRoad::ReadPages(const std::vector<std::string> &paths, const ReadOptions &options,
                            PageGathering *gathering, std::vector<std::pair<std::string, int32_t>> *unread) {
    const int32_t read = ReadEveryPage(
        paths, options, [&](std::span<const uint8_t> symbol, const std::string &) { return gathering->Take(symbol); },
        unread);
    if (read != DW_OK) {
        decoded_.clear();
        return read;
    }
    return UseGathered(*gathering);
}

int32_t ReadRoad::ReadStack(const std::vector<std::string> &paths, const ReadOptions &options,
                            DocumentStack *stack, std::vector<std::pair<std::string, int32_t>> *unread,
                            const SymbolTaker &kept) {
    step_ = ReadStep::kGather;
    return ReadEveryPage(
        paths, options,
        [&](std::span<const uint8_t> symbol, const std::string &page) {
            const int32_t result = stack->Take(symbol, page);
            return result == DW_OK && kept ? kept(symbol, page) : result;
        },
        unread);
}

} // namespace dw
