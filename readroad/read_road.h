#pragma once
/* One read, from an image file to a document file, shared by the reader program and
 * `dotweave decode`: load the page, read its symbol, split off the trailer, decrypt with
 * the person's password, expand, and write the document safely. Each step reports its
 * status lines to the front end; a front end that needs only part of the road (the raw
 * payload, a picture of the read) calls the steps itself. */
#include "document/document_stack.h"
#include "document/pack.h"
#include "dotweave/reader.h"
#include "imaging/page_image.h"
#include "readroad/front_end.h"
#include "readroad/memory_budget.h"
#include "readroad/page_gathering.h"
#include "readroad/page_list.h"

#include <cstdint>
#include <functional>
#include <span>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dw {

struct ReadOptions {
    uint16_t charsPerLine = 0;    /* 0: the reader finds it */
    uint16_t printResolution = 0; /* 0: not given */
    uint16_t scanResolution = 0;  /* 0: not given */
    bool scanFromFile = false;    /* take the scan resolution from the image file */
    int16_t cellTable = 0;        /* 1: compact cell table */
    size_t workers = 0;           /* pages read at once; 0: one for each core */
    uint64_t memoryBudget = kDefaultMemoryBudget; /* what the reads under way may take together */
};

/* Takes what a symbol found on a page (its label) decoded to; 1, or why it was refused. */
using SymbolTaker = std::function<int32_t(std::span<const uint8_t> decoded, const std::string &page)>;

/* The reader's request for the page into the output buffer, with the options' hints (the
 * scan resolution from the page itself when the options say so). */
ReadParams RequestWithOptions(const PageImage &page, uint8_t *output, uint32_t capacity, const ReadOptions &options);

/* True for more than one page: several files, or one file of several pages (a multi-page
 * TIFF, a PDF). A file that cannot be counted counts as one page; loading it says why. */
bool SeveralPages(const std::vector<std::string> &paths);

/* The step of ReadRoad::ReadDocumentData that gave its result. */
enum class ReadStep { kLoad, kSymbol, kGather };

class ReadRoad {
public:
    explicit ReadRoad(const FrontEnd &ends) : ends_(ends) {}
    ReadRoad(const ReadRoad &) = delete;
    ReadRoad &operator=(const ReadRoad &) = delete;

    /* Loads the page ("Loading file : NAME..."). 1, or -11 for a file that is missing,
     * unreadable, no image, or over the image limits (loadFailure() tells which). */
    int32_t LoadImage(const std::string &path);
    /* The same for one page of a file ("Loading file : NAME, page K of N..."). */
    int32_t LoadImage(const PageInput &page);
    /* Reads the loaded page's symbol ("Reading file : NAME...", then the reader's lines)
     * into a buffer of the largest payload the reader can deliver. ReadDotweave's result. */
    int32_t ReadSymbol(const ReadOptions &options);
    /* Loads and reads every page of the files (each page of a multi-page TIFF or a PDF
     * too), gathering what their symbols hold, and makes the document they hold together
     * the decoded data that Unpack takes. The pages are read in parallel, on the workers
     * and within the memory budget the options give; their status lines come in the order
     * of the pages all the same, each page's together, and only the reads on the calling
     * thread send progress events. A page that cannot be loaded or read is noted in
     * *unread (its file, and ", page K of N" for a file of several) with its result and the
     * read goes on. PageGathering::Finish's result, or the first page's failure when no
     * symbol was read. */
    int32_t ReadPages(const std::vector<std::string> &paths, const ReadOptions &options, PageGathering *gathering,
                      std::vector<std::pair<std::string, int32_t>> *unread);
    /* Reads the pages as ReadPages does and sorts their symbols into the stack by
     * document, each with the label of its page; `kept`, when given, is told of every
     * symbol the stack took, as it is taken, and its refusal counts as the page's. A page
     * none of whose symbols was taken is noted in *unread. 1 when any symbol was taken,
     * else the first page's failure. Sets the step kGather. */
    int32_t ReadStack(const std::vector<std::string> &paths, const ReadOptions &options, DocumentStack *stack,
                      std::vector<std::pair<std::string, int32_t>> *unread, const SymbolTaker &kept = nullptr);
    /* Gives the gathering what the page's read decoded and, when that is a part of a
     * document, what every other symbol of the page holds (a sheet of several parts).
     * 1, or the first failure of PageGathering::Take. */
    int32_t GatherPage(const ReadOptions &options, PageGathering *gathering);
    /* Makes the gathered document the decoded data; PageGathering::Finish's result. */
    int32_t UseGathered(const PageGathering &gathering);
    /* Makes these bytes the decoded data that Unpack takes (a document of a stack). */
    void UseDecoded(std::vector<uint8_t> decoded) { decoded_ = std::move(decoded); }
    /* Reads what the files hold into the decoded data that Unpack takes. Several pages
     * (`severalPages`, as SeveralPages says of `paths`) are read as ReadPages reads them,
     * the step kGather. One page is loaded (kLoad) and its symbol read (kSymbol); when that
     * is a part of a document and not `symbolOnly`, the page's other symbols are gathered
     * with it (GatherPage, then UseGathered: kGather). The result of the last step taken;
     * step() names it. No last status line: Finish gives it. */
    int32_t ReadDocumentData(const std::vector<std::string> &paths, bool severalPages, const ReadOptions &options,
                             bool symbolOnly, PageGathering *gathering,
                             std::vector<std::pair<std::string, int32_t>> *unread);
    /* Splits off the trailer, asks for the password of an encrypted document (three
     * attempts, the wrong-password box before the second and third), expands. 1, or
     * UnpackDocument's failures. */
    int32_t Unpack();
    /* Writes the unpacked document under its stored name into the directory (mode 0600,
     * no link followed). 1; -5 the name is not plain or the file cannot be created; 0 a
     * write failed. *error, when given, gets the errno. */
    int32_t WriteDocument(const std::string &directory, bool replace, int *error = nullptr);
    /* The last status line for the read's result. */
    void Finish(int32_t result);

    ReadStep step() const { return step_; }
    const PageImage &page() const { return page_; }
    LoadFailure loadFailure() const { return loadFailure_; }
    const std::string &loadError() const { return loadError_; }
    bool readerCalled() const { return readerCalled_; }
    const ReadParams &request() const { return request_; }
    const std::vector<uint8_t> &decoded() const { return decoded_; }
    const UnpackedDocument &document() const { return document_; }
    const std::string &documentPath() const { return documentPath_; }
    /* After ReadPages or ReadStack: the files of more pages than are read, said as ListPages says it. */
    const std::vector<std::string> &pageLimits() const { return pageLimits_; }
    /* After ReadPages or ReadStack: the loader's own words for the unread pages that did not
     * load (a PDF page over its render budget, a damaged page of a TIFF), by their label. */
    const std::map<std::string, std::string> &loadErrors() const { return loadErrors_; }

private:
    struct PageRead;
    void Line(const std::string &line);
    void ReadOnePage(const PageInput &input, const ReadOptions &options, MemoryBudget &budget, bool live,
                     PageRead *read) const;
    int32_t ReadEveryPage(const std::vector<std::string> &paths, const ReadOptions &options, const SymbolTaker &take,
                          std::vector<std::pair<std::string, int32_t>> *unread);
    static int32_t Progress(int32_t event, int32_t value, intptr_t detail);

    const FrontEnd &ends_;
    ReadStep step_ = ReadStep::kLoad;
    std::string displayName_;
    std::string lastStepLine_; /* the loading or reading line, for "Unknown error" */
    PageImage page_;
    LoadFailure loadFailure_ = LoadFailure::kNone;
    std::string loadError_;
    bool readerCalled_ = false;
    ReadParams request_{};
    std::vector<uint8_t> decoded_;
    UnpackedDocument document_;
    std::string documentPath_;
    std::vector<std::string> pageLimits_;
    std::map<std::string, std::string> loadErrors_;
};

struct ReadOutcome {
    int32_t result = 0;
    bool readerCalled = false; /* the symbol reader was reached, whatever it answered */
    std::string documentPath;  /* the document written, on success */
};

/* The whole road with the reader program's settings: the reader finds the characters per
 * line, no resolutions are given, the document replaces a file of its name in the
 * directory. A file of several pages (a scan from a document feeder, a multi-page TIFF,
 * a PDF) is read as ReadPages reads them, its parts put together. Ends with the result
 * line. */
ReadOutcome RunReadPipeline(const std::string &imagePath, const std::string &directory, const FrontEnd &ends);

} // namespace dw
