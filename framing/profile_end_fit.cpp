/* A line through the entries near one end of an edge profile, robust to a minority of entries
 * that lie off the edge (a stain beside the frame, a gap in its outline). */
#include "framing/bent_corners.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace dw {
namespace {

constexpr int kSamples = 32;    /* entries the median slope is taken over */
constexpr double kOnLine = 2.5; /* pixels: an entry this near the line lies on it */
constexpr int kLeastEntries = 8;

struct Entry {
    double along, value;
};

/* Whether the line is the edge and not a line through the ink within it: the first ink seen
 * from outside the frame lies beyond the edge only where noise or a stain is, at most one
 * entry in eight. */
bool OutermostLine(const std::vector<Entry> &entries, const EndLine &line, int outward) {
    size_t beyond = 0;
    for (const Entry &e : entries)
        beyond += outward * (e.value - (line.at + line.slope * (e.along - line.origin))) > kOnLine;
    return 8 * beyond <= entries.size();
}

double Median(std::vector<double> &v) {
    const size_t half = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(half), v.end());
    return v[half];
}

/* The offset an eighth of the way in from the outermost: the first ink seen from outside is
 * the edge or, where blur, noise or a broken outline hide it, ink further in; what lies
 * beyond the edge is a stain or noise, rarely more than an eighth of the entries. */
double Outermost(std::vector<double> &v, int outward) {
    const size_t eighth = v.size() / 8, at = outward < 0 ? eighth : v.size() - 1 - eighth;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(at), v.end());
    return v[at];
}

/* The least-squares line through the entries within kOnLine of `line`; false when fewer
 * than two in five of them are. */
bool Refit(const std::vector<Entry> &entries, EndLine &line) {
    double n = 0, st = 0, stt = 0, sv = 0, stv = 0;
    for (const Entry &e : entries) {
        const double t = e.along - line.origin;
        if (std::fabs(e.value - (line.at + line.slope * t)) > kOnLine) continue;
        n += 1, st += t, stt += t * t, sv += e.value, stv += t * e.value;
    }
    const double d = n * stt - st * st;
    if (5 * n < 2 * double(entries.size()) || d <= 0) return false;
    line.slope = (n * stv - st * sv) / d;
    line.at = (sv - line.slope * st) / n;
    return true;
}

/* The entries of the profile between from and to, either order, as coordinates along it. */
std::vector<Entry> EntriesOf(const EdgeProfile &profile, int32_t from, int32_t to) {
    const int32_t size = std::clamp<int32_t>(profile.length, 0, int32_t(profile.values.Size()));
    const int32_t first = std::max(std::min(from, to) - profile.start, 0);
    const int32_t last = std::min(std::max(from, to) - profile.start, size - 1);
    std::vector<Entry> entries;
    for (int32_t k = first; k <= last; ++k)
        if (profile.values[size_t(k)] != 0)
            entries.push_back({double(profile.start + k), double(profile.values[size_t(k)])});
    return entries;
}

} // namespace

EndLine FitProfileEnd(const EdgeProfile &profile, int32_t from, int32_t to, double origin, int outward) {
    EndLine line{origin, 0, 0, false};
    const std::vector<Entry> entries = EntriesOf(profile, from, to);
    if (int32_t(entries.size()) < kLeastEntries || 2 * int64_t(entries.size()) < std::abs(int64_t(to) - from) + 1)
        return line;

    /* the median of the slopes between samples half the entries apart, then the outermost offset */
    const size_t step = std::max<size_t>(1, entries.size() / kSamples), half = entries.size() / 2;
    std::vector<double> slopes, offsets;
    for (size_t i = 0; i + half < entries.size(); i += step)
        slopes.push_back((entries[i + half].value - entries[i].value) / (entries[i + half].along - entries[i].along));
    line.slope = Median(slopes);
    for (size_t i = 0; i < entries.size(); i += step)
        offsets.push_back(entries[i].value - line.slope * (entries[i].along - origin));
    line.at = Outermost(offsets, outward);
    line.valid = Refit(entries, line) && Refit(entries, line) && OutermostLine(entries, line, outward);
    return line;
}

} // namespace dw
