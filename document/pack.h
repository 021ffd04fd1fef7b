#pragma once
#include "document/trailer.h"
#include "dotweave/dotweave.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace dw {

struct PackOptions {
    bool compress = true;                /* kept uncompressed anyway when that is no gain */
    const char *password = nullptr;      /* encrypt when given; must not be empty */
    std::string fileName;                /* the trailer's name: plain, 1 to 64 bytes */
    ProgressCallback progress = nullptr; /* events 100 (compressing) and 101 (encrypting) */
};

struct PackedDocument {
    std::vector<uint8_t> payload; /* the bytes for FillGrid: document body, then the trailer */
    bool compressed = false;
    bool encrypted = false; /* false for an empty document: there is nothing to encrypt */
};

/* Compresses, encrypts and appends the trailer, in that order. 1; -5 a name that is not
 * plain (IsPlainFileName) or an empty password; -24 document or payload above 327680 bytes;
 * -1 memory; -7 cancelled by progress. */
int32_t PackDocument(std::span<const uint8_t> document, const PackOptions &options, PackedDocument *out);

/* Asked before each password attempt (1, 2, 3; an attempt above 1 follows a wrong password).
 * Stores the password and answers 1, or answers anything else to give up. */
using PasswordSource = std::function<int32_t(int attempt, std::string *password)>;

struct UnpackedDocument {
    std::vector<uint8_t> bytes; /* the document itself */
    std::string fileName;       /* as the trailer says: check it before writing (IsPlainFileName) */
    bool compressed = false;
    bool encrypted = false;
};

/* Splits off the trailer, decrypts (up to three passwords) and expands decoded data.
 * 1; -4 no valid trailer; -7 password refused by the source, no source, or cancelled by
 * progress (events 111, 110); -10 three wrong passwords; -6 damaged compressed body;
 * 2 the trailer says compressed but the body is no CompressedBlock; -5 an encrypted empty
 * body; -1 memory. out is filled only on 1. */
int32_t UnpackDocument(std::span<const uint8_t> decoded, const PasswordSource &askPassword, ProgressCallback progress,
                       UnpackedDocument *out);

} // namespace dw
