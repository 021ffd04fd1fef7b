/* dotweave assemble: documents put together from the part files decode --parts-out wrote,
 * gathered from anywhere, with the checks and the report of a decode of many pages. */
#include "document/part_file.h"
#include "dotweave/dotweave.h"
#include "readroad/read_road.h"
#include "tools/commands.h"
#include "tools/decode_passwords.h"
#include "tools/exit_codes.h"
#include "tools/option_table.h"
#include "tools/progress.h"
#include "tools/report.h"
#include "tools/result_text.h"
#include "tools/stack_output.h"
#include "tools/symbol_options.h"

#include <cstdio>

namespace dw::cli {
namespace {

// Options without a letter start at 800, above any character code, so they cannot collide with
// 'o', 'q' or 'h' in the switch.
enum { kOptOverwrite = 800, kOptPasswordFile, kOptPasswordFd };
const char *const kUsage = "usage: dotweave assemble PARTS... [-o DIR] [options]\n";

void PrintHelp() {
    std::printf("%s\nPuts documents together from part files (what 'dotweave decode --parts-out' writes):\n"
                "PARTS are folders, whose every *.dwpart file is taken, or part files. Every document\n"
                "whose parts are all there and verify is written into DIR (default: the current\n"
                "directory) under its stored name; the others are listed with their missing parts.\n"
                "A part file that is damaged or does not hold together is named and left out.\n\n"
                "  -o, --output DIR        the folder the documents go into (created when the path\n"
                "                          ends in '/')\n"
                "      --overwrite         replace a file of a document's name\n"
                "      --password-file F   the password is F's first line\n"
                "      --password-fd N     the password is the first line read from descriptor N\n"
                "  -q, --quiet             say nothing but failures\n"
                "      --json              print the documents and their outcomes as JSON\n"
                "  -h, --help              this help\n",
                kUsage);
}

// An empty output stands for the current directory. The inputs keep the order of the command line.
struct AssembleArgs {
    PasswordSource passwordSource;
    std::string output;
    bool overwrite = false, json = false;
    std::vector<std::string> inputs;
};

// Returns -1 when the command should go on, otherwise the exit code to leave with. Help ends the
// command too, with kExitOk, which is why the caller tests for 0 or more and not for an error.
int ParseAssembleArgs(int argc, char **argv, AssembleArgs *args) {
    const auto options = JoinOptions({{"output", required_argument, nullptr, 'o'},
                                      {"overwrite", no_argument, nullptr, kOptOverwrite},
                                      {"password-file", required_argument, nullptr, kOptPasswordFile},
                                      {"password-fd", required_argument, nullptr, kOptPasswordFd},
                                      {"quiet", no_argument, nullptr, 'q'},
                                      {"json", no_argument, nullptr, kOptJson},
                                      {"help", no_argument, nullptr, 'h'}},
                                     {});
    // getopt keeps its position in this global, so it is set back to the first argument whatever
    // was parsed before.
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, "o:qh", options.data(), nullptr)) != -1;) {
        switch (c) {
        case 'o': args->output = optarg; break;
        case kOptOverwrite: args->overwrite = true; break;
        case kOptPasswordFile: args->passwordSource.file = optarg; break;
        case kOptPasswordFd:
            if (!ParseDescriptor(optarg, &args->passwordSource.fd))
                return Fail(kExitUsage, std::string("invalid descriptor '") + optarg + "' (a number, 0 or more)");
            break;
        case 'q': SetQuiet(true); break;
        case kOptJson: args->json = true; break;
        case 'h': return PrintHelp(), kExitOk;
        default: std::fprintf(stderr, "%sTry 'dotweave assemble --help'.\n", kUsage); return kExitUsage;
        }
    }
    // getopt_long moves plain arguments behind the options as it goes, so in 'a.dwpart -o out/
    // b.dwpart' both files are found here. The list may be empty; RunAssemble refuses that.
    args->inputs.assign(argv + optind, argv + argc);
    return -1;
}

/* The part files the inputs name; false after saying which input is neither a file nor a folder. */
bool PartFiles(const std::vector<std::string> &inputs, std::vector<std::string> *files) {
    // Stops at the first input that fails, when *files may already hold those of earlier inputs.
    // The comma lets Fail print its message while the function returns false.
    for (const std::string &input : inputs)
        if (!ListPartFiles(input, files)) return Fail(kExitIo, "cannot read " + input + ": no such file or folder"), false;
    return true;
}

/* Every part file into the stack; those that cannot be read or used into *skipped. */
void StackPartFiles(const std::vector<std::string> &files, DocumentStack *stack, SkippedInputs *skipped) {
    // One bad file does not end the loop. A file can fail in two places: ReadPartFile explains
    // itself in words, while the stack returns a code that ResultMessage turns into words.
    for (const std::string &file : files) {
        std::vector<uint8_t> payload;
        std::string why;
        if (!ReadPartFile(file, &payload, &why)) {
            skipped->emplace_back(file, why);
            continue;
        }
        if (const int32_t taken = stack->Take(payload, file); taken != DW_OK)
            skipped->emplace_back(file, ResultMessage(taken));
    }
}

/* Status lines only with -v; the password asked as decode asks it. */
class QuietStatus : public StatusSink {
public:
    // Drops the text: the reading code needs a sink for its status, and this command has no option
    // to show it.
    void StatusLine(const std::string &) override {}
};

} // namespace

// Settles the arguments and the target folder first, then stacks the part files, and last hands
// WriteStack a function that unpacks one completed document at a time. A wrong target thus ends
// the command before any part file is read.
int RunAssemble(int argc, char **argv) {
    AssembleArgs args;
    if (const int done = ParseAssembleArgs(argc, argv, &args); done >= 0) return done;
    SetJsonWanted(args.json);
    if (args.inputs.empty()) return Fail(kExitUsage, "no part file given"), std::fputs(kUsage, stderr), kExitUsage;
    DecodeOutput target;
    std::string error;
    if (!ResolveDecodeOutput(args.output, &target, &error)) return Fail(kExitIo, error);
    // The stack can hold several documents, each written under its own stored name, so standard
    // output or a single file name cannot serve as the target.
    if (target.standardOutput || !target.fileName.empty())
        return Fail(kExitUsage, "assemble writes into a folder: -o names one (it must exist, or end in '/')");
    std::vector<std::string> files;
    if (!PartFiles(args.inputs, &files)) return kExitIo;
    DocumentStack stack;
    SkippedInputs skipped;
    StackPartFiles(files, &stack, &skipped);
    // With nothing stacked WriteStack is not reached, so the skipped files are named here;
    // otherwise it receives the list and the stack together.
    if (stack.empty()) {
        for (const auto &[file, message] : skipped)
            std::fprintf(stderr, "%s: %s: %s\n", CommandName().c_str(), file.c_str(), message.c_str());
        // No files found at all counts as an input error; files that were found but all refused
        // count as bad documents.
        return Fail(files.empty() ? kExitIo : kExitBadDocument, "no part file could be used; nothing written");
    }
    QuietStatus status;
    // One object fills two places of FrontEnd and serves all documents. The function below reads
    // back from it why a password was not obtained.
    DecodePasswords passwords(args.passwordSource);
    const FrontEnd ends{status, passwords, passwords};
    ReadRoad road(ends);
    // A good answer points at the document inside road and is no copy. The same road takes the
    // bytes of the next document, so WriteStack must be done with one answer before it asks for
    // another.
    const DocumentUnpacker unpack = [&](std::vector<uint8_t> decoded) -> UnpackAnswer {
        road.UseDecoded(std::move(decoded));
        int32_t unpacked = road.Unpack();
        EndProgress();
        // Giving up after a wrong password is reported as a failed check, not as a cancellation.
        // This has to come before the tests for DW_ERR_CANCELLED, which then no longer match.
        if (unpacked == DW_ERR_CANCELLED && passwords.gaveUpAfterWrong) unpacked = DW_ERR_CHECK_VALUE;
        if (unpacked == DW_OK) return {DW_OK, kExitOk, {}, &road.document()};
        // A cancellation because the password could not be obtained gets the exit code and text of
        // that cause in place of the general message for cancelling.
        if (unpacked == DW_ERR_CANCELLED && passwords.failure != PasswordFailure::kNone)
            return {unpacked, ExitCodeFor(passwords.failure), passwords.failureText, nullptr};
        return {unpacked, ExitCodeFor(unpacked), ResultMessage(unpacked), nullptr};
    };
    return WriteStack(stack, skipped, target, args.overwrite, unpack);
}

} // namespace dw::cli
