#pragma once
/* Where decode writes the document: what -o names, settled before any page is read. */
#include <string>

namespace dw::cli {

struct DecodeOutput {
    bool standardOutput = false; /* -o - */
    std::string directory = "."; /* the folder the file goes into */
    std::string fileName;        /* the file's name; empty: the document's stored name */
};

/* "-" is standard output; an existing folder, or a path ending in '/', is the folder the
 * document goes into under its stored name, created (with the folders above it) when
 * missing; any other path is the file the document is written to, in a folder that must
 * exist. False with a message when the folder cannot be made or the file cannot be. */
bool ResolveDecodeOutput(const std::string &output, DecodeOutput *target, std::string *error);

} // namespace dw::cli
