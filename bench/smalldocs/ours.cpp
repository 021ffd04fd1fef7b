/*
 * Runs the dotweave command and turns what it leaves behind into values: JSON for the symbol's
 * geometry, an exit status for encoding, and figures plus a written file for decoding. Failures of
 * the first two come back as false with a message, while a failed decode is a result to be
 * counted.
 */
#include "bench/smalldocs/ours.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "bench/paper/tools.h"

namespace smalldocs {

namespace {

// Keeps a path with spaces together as one argument; the path itself must not contain a single
// quote.
std::string Quoted(const std::string &s) { return "'" + s + "'"; }

} // namespace

bool DescribeSymbol(const std::string &file, OurSymbol *out, std::string *error) {
    std::vector<uint8_t> text;
    const int status = paper::RunTool(std::string(DOTWEAVE_TOOL) + " info --json " + Quoted(file), {}, &text);
    // With exceptions turned off, bad JSON gives a discarded value, which is_object() rejects
    // below.
    const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    // The two arrays are read with at(), which throws on a missing key, so their presence is
    // checked first. The other fields fall back to defaults through value().
    if (status != 0 || !j.is_object() || !j.contains("dotsPerCell") || !j.contains("printDpi")) {
        *error = "dotweave info --json failed with status " + std::to_string(status);
        return false;
    }
    out->charsPerLine = j.value("charsPerLine", 0);
    out->lines = j.value("lines", 0);
    out->dotsX = j.at("dotsPerCell").at(0).get<int>();
    out->dotsY = j.at("dotsPerCell").at(1).get<int>();
    out->widthDots = j.value("bitmapWidth", 0);
    out->heightDots = j.value("bitmapHeight", 0);
    out->printDpi = j.at("printDpi").at(0).get<int>();
    out->scanDpi = j.value("scanDpi", 300);
    out->largerCells = j.value("largerCells", false);
    return true;
}

bool EncodeToPdf(const std::string &file, const std::string &pdf, std::string *error) {
    std::vector<uint8_t> ignored;
    const int status = paper::RunTool(std::string(DOTWEAVE_TOOL) + " encode " + Quoted(file) + " -o " + Quoted(pdf),
                                      {}, &ignored);
    if (status != 0) *error = "dotweave encode failed with status " + std::to_string(status);
    return status == 0;
}

// The command's own status is not used here: decode's exit status is the third figure that
// page_run_measured prints.
OurRead DecodePage(const std::string &page, const std::string &folder, const std::string &name,
                   const std::vector<uint8_t> &expected) {
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> figures;
    /* through page_run_measured, which prints the wall time, the peak size and the exit status */
    paper::RunTool(Quoted(PAGE_RUN_MEASURED) + " " + Quoted(DOTWEAVE_TOOL) + " decode " + Quoted(page) + " -o " +
                       Quoted(folder),
                   {}, &figures);
    // Ends the output with a null byte, since sscanf needs a terminated string.
    figures.push_back(0);
    OurRead r;
    long peakKb = 0;
    int exitCode = -1;
    const char *printed = reinterpret_cast<const char *>(figures.data());
    // Fewer than three figures means the run was not measured properly; -1 keeps it from passing
    // as a success.
    if (std::sscanf(printed, "%lf %ld %d", &r.seconds, &peakKb, &exitCode) != 3) exitCode = -1;
    const std::string written = folder + "/" + name;
    std::ifstream in(written, std::ios::binary);
    // A file that did not open gives an empty vector, which would equal the expected bytes of an
    // empty document. The is_open() check below tells the two apart.
    const std::vector<uint8_t> got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    /* a success that wrote no file is as wrong as one that wrote other bytes */
    if (exitCode == 0 && !in.is_open()) return {{paper::Outcome::Misread, 0}, r.seconds};
    r.result = paper::Judge(exitCode == 0, exitCode, got, expected);
    return r;
}

} // namespace smalldocs
