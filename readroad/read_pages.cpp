/* ReadRoad::ReadPages: every page loaded and read on its own road, in parallel, then
 * gathered in the order of the pages. */
#include "document/part.h"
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

/* What one page's road left. */
struct PageRead {
    std::vector<std::string> lines;
    std::string lastStepLine;
    int32_t result = 0;
    bool readerCalled = false;
    ReadParams request{};
    std::vector<uint8_t> decoded;
    std::vector<std::vector<uint8_t>> others; /* the page's other symbols, beside a part */
};

} // namespace

int32_t ReadRoad::ReadPages(const std::vector<std::string> &paths, const ReadOptions &options,
                            PageGathering *gathering, std::vector<std::pair<std::string, int32_t>> *unread) {
    const std::vector<PageInput> pages = ListPages(paths);
    std::vector<PageRead> reads(pages.size());
    const std::thread::id frontThread = std::this_thread::get_id();
    RunOnPages(pages.size(), [&](size_t k) {
        PageRecorder recorder(std::this_thread::get_id() == frontThread ? &ends_.status : nullptr, ends_.status);
        NoQuestions none;
        const FrontEnd ends{recorder, none, none};
        ReadRoad road(ends);
        int32_t result = road.LoadImage(pages[k]);
        if (result == DW_OK) result = road.ReadSymbol(options);
        PageRead &read = reads[k];
        if (result == DW_OK && IsDocumentPart(road.decoded_)) read.others = ReadEverySymbol(road.page_, options);
        read.result = result;
        read.readerCalled = road.readerCalled_;
        read.request = road.request_;
        read.decoded = std::move(road.decoded_);
        read.lastStepLine = road.lastStepLine_;
        read.lines = std::move(recorder.lines);
    });

    int32_t firstFailure = DW_OK;
    bool taken = false;
    for (size_t k = 0; k < pages.size(); ++k) {
        PageRead &read = reads[k];
        for (const std::string &line : read.lines) Line(line);
        int32_t result = read.result;
        if (result == DW_OK) result = gathering->Take(read.decoded);
        for (const std::vector<uint8_t> &other : read.others)
            if (result == DW_OK) result = gathering->Take(other);
        lastStepLine_ = read.lastStepLine;
        Finish(result);
        if (read.readerCalled) readerCalled_ = true, request_ = read.request;
        read.decoded = {};
        if (result == DW_OK) {
            taken = true;
            continue;
        }
        if (firstFailure == DW_OK) firstFailure = result;
        unread->emplace_back(pages[k].Label(pages[k].path), result);
    }
    if (!taken) {
        decoded_.clear();
        return firstFailure;
    }
    return UseGathered(*gathering);
}

} // namespace dw
