#pragma once
/* How encode and print turn a file into the payload of a symbol: compressed, optionally
 * encrypted, with the document trailer behind it, or the raw bytes. */
#include "tools/password_input.h"
#include "tools/symbol_options.h"

#include <cstdint>
#include <getopt.h>
#include <string>
#include <vector>

namespace dw::cli {

struct DocumentOptions {
    bool raw = false;
    bool compress = true;
    bool encrypt = false;
    PasswordSource password;
    std::string name; /* the trailer's file name; default the input's base name */
};

enum { kOptRaw = 400, kOptNoCompress, kOptEncrypt, kOptPasswordFile, kOptPasswordFd, kOptName };
extern const struct option kDocumentLongOptions[];
extern const char *const kDocumentOptionsHelp;

/* Takes one parsed option if it is a document option; Bad comes with a message. */
OptionUse ApplyDocumentOption(int option, const char *value, DocumentOptions *options, std::string *error);

/* The file name stored with the document: --name, else the input's base name made
 * storable (StorableFileName); "" for standard input without --name. */
std::string StoredName(const std::string &inputPath, const DocumentOptions &options);

/* The payload for a file's bytes: returns an exit code, kExitOk with *payload filled. */
int PreparePayload(const std::string &inputPath, const std::vector<uint8_t> &bytes, const DocumentOptions &options,
                   std::vector<uint8_t> *payload);

} // namespace dw::cli
