/*
 * Turns the document options of a command line into the payload of a symbol. ApplyDocumentOption
 * gathers the options one at a time into a DocumentOptions, and PreparePayload reads them once
 * parsing is over. It settles and checks the stored name first, then gets the password, then
 * packs, so a bad name fails before anyone is asked for a password. With raw set none of these
 * steps run and the bytes are copied as they are.
 */
#include "tools/document_options.h"

#include "document/file_name.h"
#include "document/pack.h"
#include "document/trailer.h"
#include "tools/exit_codes.h"
#include "tools/progress.h"
#include "tools/report.h"
#include "tools/result_text.h"

#include <cstdio>

namespace dw::cli {

// A null flag field makes getopt_long return the last field. Those values start at 400, above any
// character, so they cannot clash with a short option letter. The all-null entry ends the table,
// as getopt_long requires, so new options go before it.
const struct option kDocumentLongOptions[] = {{"raw", no_argument, nullptr, kOptRaw},
                                              {"no-compress", no_argument, nullptr, kOptNoCompress},
                                              {"encrypt", no_argument, nullptr, kOptEncrypt},
                                              {"password-file", required_argument, nullptr, kOptPasswordFile},
                                              {"password-fd", required_argument, nullptr, kOptPasswordFd},
                                              {"name", required_argument, nullptr, kOptName},
                                              {nullptr, 0, nullptr, 0}};

const char *const kDocumentOptionsHelp =
    "      --encrypt           protect the document with a password (asked twice)\n"
    "      --password-file F   the password is F's first line (implies --encrypt)\n"
    "      --password-fd N     the password is the first line read from descriptor N\n"
    "      --no-compress       store the document uncompressed\n"
    "      --name NAME         file name stored with the document (default: INPUT's name)\n"
    "      --raw               store INPUT's bytes as they are, without the document trailer\n";

// The value may be null for an option without an argument, so only the cases declared
// required_argument read it. NotMine changes nothing, which lets ApplyEncodeOption offer the
// option to the next group.
OptionUse ApplyDocumentOption(int option, const char *value, DocumentOptions *o, std::string *error) {
    switch (option) {
    case kOptRaw: o->raw = true; break;
    case kOptNoCompress: o->compress = false; break;
    case kOptEncrypt: o->encrypt = true; break;
    case kOptPasswordFile: o->password.file = value, o->encrypt = true; break;
    case kOptPasswordFd:
        if (!ParseDescriptor(value, &o->password.fd)) {
            *error = std::string("invalid descriptor '") + value + "'";
            return OptionUse::Bad;
        }
        o->encrypt = true;
        break;
    case kOptName:
        // An empty name already stands for "no --name given", so accepting one here would make
        // StoredName fall back to the input's name without a word.
        if (!*value) {
            *error = "the stored file name must not be empty (--name NAME, 1 to 64 bytes)";
            return OptionUse::Bad;
        }
        o->name = value;
        break;
    default: return OptionUse::NotMine;
    }
    return OptionUse::Taken;
}

namespace {

// "scans/a.pdf" gives "a.pdf"; a path without a slash comes back whole, and one ending in a slash
// gives an empty name.
std::string BaseName(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// A --name is returned unaltered, so it may still be unstorable; PreparePayload checks it with
// IsPlainFileName.
std::string StoredName(const std::string &inputPath, const DocumentOptions &o) {
    if (!o.name.empty() || inputPath == "-") return o.name;
    return StorableFileName(BaseName(inputPath));
}

int PreparePayload(const std::string &inputPath, const std::vector<uint8_t> &bytes, const DocumentOptions &o,
                   std::vector<uint8_t> *payload) {
    if (o.raw) {
        *payload = bytes;
        return kExitOk;
    }
    const std::string name = StoredName(inputPath, o);
    if (name.empty() && inputPath == "-") {
        return Fail(kExitUsage, "a document from standard input needs --name");
    }
    /* the name stored is shown, never the one given, whose bytes a terminal might obey */
    if (o.name.empty() && name != BaseName(inputPath))
        Warn("the file's name cannot be stored as it is (1 to " + std::to_string(kFileNameField) +
             " bytes of UTF-8 without '/', '\\', ':' or control characters); it is stored as '" + name +
             "' (--name sets another)");
    if (!IsPlainFileName(name)) {
        return Fail(kExitUsage,
                    "the file name '" + name + "' cannot be stored: it must be 1 to " +
                        std::to_string(kFileNameField) +
                        " bytes without '/', '\\', ':' or control characters, and not '.' or '..' (use --name)");
    }

    std::string password, error;
    PasswordFailure failure = PasswordFailure::kNone;
    if (o.encrypt && !ReadPassword(o.password, "Password: ", true, &password, &error, &failure))
        return Fail(ExitCodeFor(failure), error);
    if (o.encrypt && password.empty()) return Fail(kExitBadPassword, "the password is empty; nothing written");
    PackOptions pack;
    pack.compress = o.compress;
    // This points into the buffer of password, which must therefore stay unchanged until
    // PackDocument has returned. Null asks for no encryption.
    pack.password = o.encrypt ? password.c_str() : nullptr;
    pack.fileName = name;
    pack.progress = TerminalProgress;
    PackedDocument packed;
    const int32_t result = PackDocument(bytes, pack, &packed);
    EndProgress();
    // Wiped ahead of the result checks, so that the failure returns below are covered too.
    ForgetPassword(&password);
    if (result == DW_ERR_TOO_LONG)
        return Fail(kExitTooLong, result,
                    inputPath + " is " + std::to_string(bytes.size()) + " bytes; with its " +
                        std::to_string(kTrailerBytes) + "-byte trailer, and no smaller compressed, it is over the " +
                        std::to_string(DW_MAX_PAYLOAD) + "-byte limit of a payload");
    if (result != DW_OK) return Fail(ExitCodeFor(result), result, ResultText(result));
    *payload = std::move(packed.payload);
    return kExitOk;
}

} // namespace dw::cli
