#pragma once
/* The files of one reference symbol and the sidecar that describes it, shared by the
 * generator (make_references) and reference_tests. Everything here is plain: a key = value
 * text, binary PBM and raw bytes, so that the files can be looked at without this code. */
#include "dotweave/dotweave.h"
#include "dotweave/writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dw::reference {

/* What made a reference and what the writer answered. Keys in the sidecar are the field
 * names in snake case; every key is required. */
struct Record {
    std::string name;
    /* the document and how it was packed */
    bool raw = false; /* the document is the payload itself: no packing, no trailer */
    std::string storedName;
    std::string password;                       /* empty: not encrypted */
    bool compress = true;                       /* asked for; kept uncompressed anyway when that is no gain */
    bool compressed = false, encrypted = false; /* what packing did */
    uint32_t documentLength = 0, payloadLength = 0;
    /* the writer's request */
    uint16_t printDpiX = 600, printDpiY = 600, scanDpi = 300;
    uint16_t requestedCharsPerLine = 0, requestedWidth = 0, requestedHeight = 0;
    uint32_t flags = 0, minEccLevel = 0;
    uint16_t cellTable = 0;
    /* what GetGridParam and GetGridSize answered */
    uint16_t bitmapWidth = 0, bitmapHeight = 0;
    uint16_t symbolWidth = 0, symbolHeight = 0, charsPerLine = 0, lines = 0, eccLevel = 0;
    uint16_t codewordLength = 0, checkBytes = 0;
    uint16_t gridWidth = 0, gridHeight = 0;
    /* the channel's settings for the scan, made once */
    std::string scanSeverity = "mild";
    double scanRotation = 0;
    uint32_t scanSeed = 1;
    double scanMargin = 0.1; /* inches of paper round the symbol */
    bool scanText = false;   /* lines of text in that margin */
};

/* The writer's request the record describes, for this payload. */
GridParams WriterRequest(const Record &record, const std::vector<uint8_t> &payload);

/* File names inside the reference folder. */
std::string SidecarPath(const std::string &dir, const std::string &name);  /* NAME.txt */
std::string DocumentPath(const std::string &dir, const std::string &name); /* NAME.doc */
std::string PayloadPath(const std::string &dir, const std::string &name);  /* NAME.payload */
std::string SymbolPath(const std::string &dir, const std::string &name);   /* NAME.pbm */
std::string ScanPath(const std::string &dir, const std::string &name);     /* NAME-scan.png */

std::string FormatRecord(const Record &record);
/* false with the reason in *error for a missing, unknown or malformed key. */
bool ParseRecord(const std::string &text, Record *out, std::string *error);

bool ReadBytes(const std::string &path, std::vector<uint8_t> *out);
bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes);

/* A 1-bit image as MonoBitmap keeps it: rows top first, most significant bit first,
 * 1 = white, rows (width + 7) / 8 bytes apart, fill bits at a row's end white. */
struct MonoImage {
    int32_t width = 0, height = 0, bytesPerLine = 0;
    std::vector<uint8_t> bits;
};

/* Binary PBM (P4) stores 1 for black: both calls invert. Only the bitmap's width bits
 * are written; the file's fill bits are 0. */
bool WritePbm(const std::string &path, const MonoBitmap &bitmap);
bool ReadPbm(const std::string &path, MonoImage *out, std::string *error);

} // namespace dw::reference
