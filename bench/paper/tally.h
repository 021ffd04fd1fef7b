/* Counts of one measured point over its seeds, with the failing result codes. */
#pragma once
#include <map>
#include <mutex>
#include <string>

#include "bench/paper/outcome.h"

namespace paper {

class Tally {
public:
    void Add(const ReadResult &r) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (r.outcome == Outcome::Read)
            ++read_;
        else if (r.outcome == Outcome::Misread)
            ++misread_;
        else
            ++codes_[r.code];
        ++trials_;
    }
    int trials() const { return trials_; }
    int read() const { return read_; }
    int misread() const { return misread_; }
    int failed() const { return trials_ - read_ - misread_; }
    double share() const { return trials_ ? double(read_) / trials_ : 0; }
    /* "-8x3 105x1": the failing codes and how often each came */
    std::string Codes() const {
        std::string s;
        for (const auto &[code, n] : codes_)
            s += (s.empty() ? "" : " ") + std::to_string(code) + "x" + std::to_string(n);
        return s;
    }

private:
    std::mutex mutex_;
    int trials_ = 0, read_ = 0, misread_ = 0;
    std::map<int, int> codes_;
};

} // namespace paper
