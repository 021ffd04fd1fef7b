#include "bench/smalldocs/trial.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "bench/paper/peers.h"
#include "bench/paper/tools.h"
#include "bench/smalldocs/qr_page.h"

namespace smalldocs {

namespace {

/* encode's default offset of the symbol from the sheet's top left corner, half an inch */
constexpr double kOffsetPt = 36;

bool WriteFile(const std::string &file, const std::vector<uint8_t> &bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

/* Copies the page into the keep folder as WHAT-LABEL-seedN.jpg. */
void KeepPage(const TrialOptions &options, const Row &row, const std::string &what, uint32_t seed,
              const std::string &page) {
    std::string label = KindLabel(row.kind);
    for (char &c : label)
        if (c == ' ' || c == ',') c = '-';
    std::error_code ignored;
    std::filesystem::create_directories(options.keep, ignored);
    std::filesystem::copy_file(page,
                               options.keep + "/" + what + "-" + label + "-seed" + std::to_string(seed) + ".jpg",
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

bool Fail(Row *row, const std::string &error) {
    row->AddError(error);
    return false;
}

/* Our symbol down each road; false (with the row's error) when a tool failed. */
bool RunOurs(const TrialOptions &options, const paper::TrialDir &dir, const std::string &document,
             const std::vector<uint8_t> &bytes, uint32_t seed, Row *row) {
    std::string error;
    const std::string pdf = dir.File("ours.pdf");
    if (!EncodeToPdf(document, pdf, &error)) return Fail(row, error);
    for (Renderer r : options.ours) {
        const std::string page = dir.File(r == Renderer::Poppler ? "ours-poppler.jpg" : "ours-gs.jpg");
        if (!RunRoad(r, pdf, dir.File("."), page, &error)) return Fail(row, error);
        const OurRead read = DecodePage(page, dir.File(r == Renderer::Poppler ? "read-poppler" : "read-gs"),
                                        row->kind.FileName(), bytes);
        row->ours[int(r)].Add(read.result);
        if (r == Renderer::Poppler) row->AddSeconds(read.seconds);
        if (read.result.outcome != paper::Outcome::Read && !options.keep.empty() && row->FirstFailure(Row::OursOn(r)))
            KeepPage(options, *row, std::string("ours-") + RendererName(r), seed, page);
    }
    return true;
}

/* The QR code as large as our symbol, where ours is printed, down the poppler road. */
void RunQr(const TrialOptions &options, const paper::TrialDir &dir, const QrSymbol &qr, double sideMm,
           const std::vector<uint8_t> &bytes, uint32_t seed, Row *row) {
    const double sidePt = sideMm / 25.4 * 72;
    const std::string pdf = dir.File("qr.pdf"), page = dir.File("qr.jpg");
    std::string error;
    if (!WriteQrPage(qr, {kOffsetPt, kOffsetPt, sidePt, sidePt}, pdf)) return row->AddError("cannot write " + pdf);
    if (!RunRoad(Renderer::Poppler, pdf, dir.File("."), page, &error)) return row->AddError(error);
    /* the peer chooses the readers' QR mode; what they read does not depend on its version */
    const paper::ReadResult zxing = paper::ReadPeer(paper::Peer::Qr40M, "ZXing-C++", page, bytes);
    const paper::ReadResult zbar = paper::ReadPeer(paper::Peer::Qr40M, "zbar", page, bytes);
    row->zxing.Add(zxing);
    row->zbar.Add(zbar);
    const bool failed = zxing.outcome != paper::Outcome::Read || zbar.outcome != paper::Outcome::Read;
    if (failed && !options.keep.empty() && row->FirstFailure(Row::kQr)) KeepPage(options, *row, "qr", seed, page);
}

} // namespace

void RunTrial(const TrialOptions &options, uint32_t seed, Row *row) {
    paper::TrialDir dir;
    const std::vector<uint8_t> bytes = MakeDocument(row->kind, seed);
    const std::string document = dir.File(row->kind.FileName().c_str());
    std::string error;
    OurSymbol symbol;
    QrSymbol qr;
    if (!WriteFile(document, bytes) || !DescribeSymbol(document, &symbol, &error) ||
        !MakeQr(bytes, dir.File("."), &qr, &error))
        return row->AddError(error.empty() ? "cannot write " + document : error);
    /* a rectangle of ours faces a square QR code of the same area */
    const double sideMm = std::sqrt(symbol.WidthMm() * symbol.HeightMm());
    row->Describe(symbol, qr.version, sideMm);
    if (RunOurs(options, dir, document, bytes, seed, row) && qr.version != 0)
        RunQr(options, dir, qr, sideMm, bytes, seed, row);
}

} // namespace smalldocs
