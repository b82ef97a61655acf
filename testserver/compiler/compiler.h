// The simulated Sombreline compiler: reads a conversation script or a phrase
// server with everything it includes or imports, checks it and renders the
// compiled XML and the error file that the IDE reads.
#pragma once

#include "model.h"

#include <string>
#include <vector>

namespace sombreline {

struct CompileOptions {
    bool deadStates = false;     // also report states that can never be reached
    std::string promptFolder;    // a language's codec folder, for phrase servers
};

struct CompileResult {
    Model model;
    std::vector<Message> messages;
    int errorCount() const;
    int warningCount() const;
};

CompileResult compile(const std::string& sourcePath, const CompileOptions& options);

// The compiled XML of a model (UTF-8, with an XML declaration).
std::string renderXml(const Model& model);

// One message per line, then a summary line that the IDE passes over.
std::string renderErrorFile(const CompileResult& result);

}  // namespace sombreline
