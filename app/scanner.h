#pragma once
/* Scanners through SANE: the sources there are, and the pages one of them gives. No Qt
 * here; the window shows the progress and asks where a page goes. */
#include "imaging/page_image.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dw::app {

struct ScanSettings {
    int resolution = 300; /* dpi */
    /* Device options set by name before the scan, after the mode and resolution, e.g. the
     * page file of SANE's pnm backend ("filename"). Options the device lacks are skipped. */
    std::vector<std::pair<std::string, std::string>> options;
};

enum class ScanResult { kDone, kCancelled, kFailed };

class Scanner {
public:
    Scanner();  /* initialises SANE */
    ~Scanner(); /* and closes it */
    Scanner(const Scanner &) = delete;
    Scanner &operator=(const Scanner &) = delete;

    /* SANE is there to ask. */
    bool Available() const { return available_; }
    /* The devices, described for a person ("Vendor Model (name)"); false when SANE could
     * not list them. */
    bool ListSources(std::vector<std::string> *descriptions);
    ScanSettings &settings() { return settings_; }

    /* Scans every page the source gives (the pages of a document feeder, else one), grey
     * 8-bit at the settings' resolution, and hands each to savePage (false stops the scan
     * as failed). progress gets the percent of the page read and answers false to cancel. */
    ScanResult Acquire(int source, const std::function<bool(int percent)> &progress,
                       const std::function<bool(const PageImage &page)> &savePage, std::string *error);

private:
    bool available_ = false;
    std::vector<std::string> names_;
    ScanSettings settings_;
};

} // namespace dw::app
