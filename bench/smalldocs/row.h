/* What the runs of one document kind gave: our symbol, our reads on each renderer's road with
 * decode's times, and the QR code's reads. Filled by several workers at once. */
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "bench/paper/tally.h"
#include "bench/smalldocs/documents.h"
#include "bench/smalldocs/ours.h"
#include "bench/smalldocs/road.h"

namespace smalldocs {

struct Row {
    DocumentKind kind;
    paper::Tally ours[2]; /* by Renderer */
    paper::Tally zxing, zbar;

    void Describe(const OurSymbol &s, int qrVersion, double qrSideMm) {
        std::lock_guard<std::mutex> lock(mutex_);
        symbol_ = s;
        qrVersion_ = qrVersion;
        qrSideMm_ = qrSideMm;
    }
    void AddSeconds(double s) {
        std::lock_guard<std::mutex> lock(mutex_);
        seconds_.push_back(s);
    }
    void AddError(const std::string &e) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (error_.empty()) error_ = e;
    }
    /* The pages kept: our first failure on each renderer's road, the QR code's first. */
    enum Kept { kOursPoppler, kOursGhostscript, kQr };
    static Kept OursOn(Renderer r) { return r == Renderer::Poppler ? kOursPoppler : kOursGhostscript; }
    /* True for the first failure of its kind, whose page is then kept. */
    bool FirstFailure(Kept k) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (kept_[k]) return false;
        kept_[k] = true;
        return true;
    }

    /* Read once every worker has finished. */
    const OurSymbol &symbol() const { return symbol_; }
    int qrVersion() const { return qrVersion_; }
    double qrSideMm() const { return qrSideMm_; }
    /* modules along a side, without the quiet zone */
    int qrModules() const { return 17 + 4 * qrVersion_; }
    const std::vector<double> &seconds() const { return seconds_; }
    const std::string &error() const { return error_; }

private:
    std::mutex mutex_;
    OurSymbol symbol_;
    int qrVersion_ = 0;
    double qrSideMm_ = 0;
    std::vector<double> seconds_;
    std::string error_;
    bool kept_[3] = {false, false, false};
};

} // namespace smalldocs
