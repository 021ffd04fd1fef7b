/*
 * Carries an image through loading, symbol reading, gathering, unpacking and writing, each step
 * leaving its result in the road for the next. LoadImage fills page_, ReadSymbol turns it into
 * decoded_, Unpack turns that into document_, and WriteDocument saves it, so the steps must run in
 * this order. ReadDocumentData chooses the way to decoded_, for one page or several, and
 * RunReadPipeline strings the whole sequence together, skipping what follows a failure. Progress
 * finds its road through a thread-local pointer, set while the reader or the unpacker runs.
 */
#include "readroad/read_road.h"

#include "document/part.h"
#include "document/safe_write.h"
#include "readroad/other_symbols.h"
#include "readroad/payload_buffer.h"
#include "readroad/status_text.h"
#include "readroad/string_table.h"
#include "support/page_request.h"

namespace dw {
namespace {

/* The progress callback has no user pointer: the road that is reading, on this thread.
 * Reads never overlap, so one is enough. */
thread_local ReadRoad *reading = nullptr;

// The end sets null instead of restoring an earlier road, so two of these must not nest on one
// thread: the outer read would go on without status lines or cancelling.
struct Reading {
    explicit Reading(ReadRoad *road) { reading = road; }
    ~Reading() { reading = nullptr; }
};

/* The file's name and extension, without its directory. */
std::string DisplayName(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void ReadRoad::Line(const std::string &line) { ends_.status.StatusLine(line); }

// The front end gets the raw event first, then a line if EventLine has words for it. Returns 0
// once the front end is cancelled, else 1; with no road set the event is dropped and the answer is
// 1.
int32_t ReadRoad::Progress(int32_t event, int32_t value, intptr_t detail) {
    if (!reading) return 1;
    reading->ends_.status.ProgressEvent(event, value, detail);
    if (const std::string line = EventLine(event, value, detail); !line.empty()) reading->Line(line);
    return reading->ends_.status.Cancelled() ? 0 : 1;
}

int32_t ReadRoad::LoadImage(const std::string &path) { return LoadImage(PageInput{path, 0, 1}); }

int32_t ReadRoad::LoadImage(const PageInput &page) {
    displayName_ = page.Label(DisplayName(page.path));
    lastStepLine_ = FormatString(kStrLoadingFile, displayName_);
    Line(lastStepLine_);
    loadError_.clear();
    return LoadPageImageAt(page.path, page.index, &page_, &loadError_, &loadFailure_) ? DW_OK : DW_ERR_IMAGE;
}

ReadParams RequestWithOptions(const PageImage &page, uint8_t *output, uint32_t capacity, const ReadOptions &options) {
    ReadParams request = RequestForPage(page, output, capacity);
    request.charsPerLine = options.charsPerLine;
    request.printResolution = options.printResolution;
    request.scanResolution = options.scanFromFile ? uint16_t(page.dpiX) : options.scanResolution;
    request.cellTable = options.cellTable;
    return request;
}

int32_t ReadRoad::ReadSymbol(const ReadOptions &options) {
    lastStepLine_ = FormatString(kStrReadingFile, displayName_);
    Line(lastStepLine_);
    const std::span<uint8_t> buffer = PayloadBuffer();
    request_ = RequestWithOptions(page_, buffer.data(), uint32_t(buffer.size()), options);
    request_.progress = Progress;
    int32_t result;
    {
        Reading current(this);
        result = ReadDotweave(&request_);
    }
    readerCalled_ = true;
    // A failed read keeps zero bytes, so decoded_ never holds the symbol of an earlier read after
    // a failure.
    decoded_ = KeptPayload(buffer, result == DW_OK ? request_.outputLength : 0);
    request_.output = nullptr; /* the buffer is the thread's, for its next read */
    return result;
}

int32_t ReadRoad::GatherPage(const ReadOptions &options, PageGathering *gathering) {
    const int32_t result = gathering->Take(decoded_);
    // The page is searched again only when its first symbol is a part; a document complete in one
    // symbol costs no second search.
    if (result != DW_OK || !IsDocumentPart(decoded_)) return result;
    for (const std::vector<uint8_t> &other : ReadEverySymbol(page_, options))
        if (const int32_t taken = gathering->Take(other); taken != DW_OK) return taken;
    return DW_OK;
}

int32_t ReadRoad::UseGathered(const PageGathering &gathering) {
    std::vector<uint8_t> decoded;
    const int32_t result = gathering.Finish(&decoded);
    // Emptied on failure, so that a single page's part is not left behind to be unpacked as if it
    // were the document.
    decoded_ = result == DW_OK ? std::move(decoded) : std::vector<uint8_t>{};
    return result;
}

int32_t ReadRoad::Unpack() {
    auto ask = [this](int attempt, std::string *password) -> int32_t {
        if (attempt > 1) ends_.messages.ShowMessage(kStrWrongPassword, {});
        return ends_.passwords.AskPassword(attempt, password) ? 1 : 0;
    };
    // UnpackDocument reports through the same Progress, which without this would drop its events
    // and miss a cancel.
    Reading current(this);
    return UnpackDocument(decoded_, ask, Progress, &document_);
}

int32_t ReadRoad::WriteDocument(const std::string &directory, bool replace, int *error) {
    const int32_t result = WriteDocumentFile(directory, document_.fileName, document_.bytes, replace, error);
    // Set only after a successful write, so callers can take a path here as a document that was
    // written.
    if (result == DW_OK) documentPath_ = directory + "/" + document_.fileName;
    return result;
}

void ReadRoad::Finish(int32_t result) { Line(ResultLine(result, lastStepLine_)); }

bool SeveralPages(const std::vector<std::string> &paths) {
    // An empty list is not several pages; two files are, without either being opened.
    if (paths.size() != 1) return paths.size() > 1;
    uint32_t pages = 1;
    std::string error;
    return CountPageImages(paths[0], &pages, &error) && pages > 1;
}

// With severalPages false, `paths` must hold at least one file, and `unread` is left alone: the
// failure is the return value. `symbolOnly` matters only for a single page, where it leaves a part
// in decoded_ just as it was read.
int32_t ReadRoad::ReadDocumentData(const std::vector<std::string> &paths, bool severalPages,
                                   const ReadOptions &options, bool symbolOnly, PageGathering *gathering,
                                   std::vector<std::pair<std::string, int32_t>> *unread) {
    if (severalPages) {
        step_ = ReadStep::kGather;
        return ReadPages(paths, options, gathering, unread);
    }
    // Each step is named before it runs, so an early return leaves step() at the one that failed.
    step_ = ReadStep::kLoad;
    if (const int32_t loaded = LoadImage(paths[0]); loaded != DW_OK) return loaded;
    step_ = ReadStep::kSymbol;
    const int32_t result = ReadSymbol(options);
    if (result != DW_OK || symbolOnly || !IsDocumentPart(decoded_)) return result;
    step_ = ReadStep::kGather;
    const int32_t taken = GatherPage(options, gathering);
    return taken == DW_OK ? UseGathered(*gathering) : taken;
}

ReadOutcome RunReadPipeline(const std::string &imagePath, const std::string &directory, const FrontEnd &ends) {
    ReadOutcome outcome;
    if (imagePath.empty()) return outcome;
    ReadRoad road(ends);
    PageGathering gathering;
    std::vector<std::pair<std::string, int32_t>> unread;
    int32_t result = road.ReadDocumentData({imagePath}, SeveralPages({imagePath}), ReadOptions{}, false, &gathering,
                                           &unread);
    if (result == DW_OK) result = road.Unpack();
    if (result == DW_OK) result = road.WriteDocument(directory, true);
    // Runs after success and failure alike, so each read that was started ends with one result
    // line.
    road.Finish(result);
    outcome.result = result;
    outcome.readerCalled = road.readerCalled();
    outcome.documentPath = road.documentPath();
    return outcome;
}

} // namespace dw
