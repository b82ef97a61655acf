// sombreline-compile: the test server's stand-in for the Sombreline
// conversation compiler.
//
//   sombreline-compile [--deadstates] [--prompts FOLDER] --xml OUT --err OUT [--] SOURCE
//
// Writes the compiled XML (unless the source has counted errors) and the error
// file. Marker files beside the source change a run, so that clients can test
// slow and incomplete compiles:
//   SOURCE.slow   holds a number of seconds to wait before writing anything
//   SOURCE.noxml  no XML is written
//   SOURCE.noerr  no error file is written
// Exit status: 0 compiled, 1 errors found, 2 bad arguments or unwritable output.
#include "compiler.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

int usage(const std::string& problem) {
    std::cerr << "sombreline-compile: " << problem << "\n"
              << "usage: sombreline-compile [--deadstates] [--prompts FOLDER] --xml OUT --err OUT"
                 " [--] SOURCE\n";
    return 2;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) std::cerr << "sombreline-compile: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

int slowSeconds(const std::string& source) {
    std::ifstream in(source + ".slow");
    if (!in) return 0;
    int seconds = 15;
    in >> seconds;
    return seconds < 0 ? 0 : seconds;
}

}  // namespace

int main(int argc, char** argv) {
    sombreline::CompileOptions options;
    std::string xmlPath, errPath, source;
    bool sourceGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        if (arg == "--") {
            if (i + 1 < argc) { source = argv[++i]; sourceGiven = true; }
            if (i + 1 < argc) return usage("more than one source");
            break;
        }
        if (arg == "--deadstates") options.deadStates = true;
        else if (arg == "--prompts") { if (!value(options.promptFolder)) return usage("--prompts needs a folder"); }
        else if (arg == "--xml") { if (!value(xmlPath)) return usage("--xml needs a path"); }
        else if (arg == "--err") { if (!value(errPath)) return usage("--err needs a path"); }
        else if (arg.rfind("--", 0) == 0) return usage("unknown option " + arg);
        else if (sourceGiven) return usage("more than one source");
        else { source = arg; sourceGiven = true; }
    }
    if (xmlPath.empty() || errPath.empty()) return usage("--xml and --err are required");
    if (!sourceGiven || source.empty()) return usage("no source file given");

    if (const int seconds = slowSeconds(source); seconds > 0)
        std::this_thread::sleep_for(std::chrono::seconds(seconds));

    const sombreline::CompileResult result = sombreline::compile(source, options);
    std::error_code ec;
    bool written = true;
    if (result.errorCount() == 0 && !fs::exists(source + ".noxml", ec))
        written = writeFile(xmlPath, sombreline::renderXml(result.model)) && written;
    if (!fs::exists(source + ".noerr", ec))
        written = writeFile(errPath, sombreline::renderErrorFile(result)) && written;
    if (!written) return 2;
    return result.errorCount() == 0 ? 0 : 1;
}
