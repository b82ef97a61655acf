// Reads a source file and, depth first, every file that it includes or
// imports, into one model. Syntax problems become messages; the semantic
// checks are separate (checks.h).
#pragma once

#include "model.h"

#include <set>
#include <string>
#include <vector>

namespace sombreline {

class Parser {
public:
    Parser(Model& model, std::vector<Message>& messages);

    // The main source; its path is kept exactly as given, since the IDE
    // compares the "file" of each state with the path it asked for.
    void parseMain(const std::string& path);

private:
    struct FileContext;

    void parseFile(const std::string& path, int depth, const std::string& fromFile, int fromLine,
                   const char* what);
    void parseLine(FileContext& ctx, const std::vector<std::string>& lines, std::size_t& index);
    void parseStateLine(FileContext& ctx, const std::string& text, int line);
    void parseSectionEntry(FileContext& ctx, const std::string& key, const std::string& value,
                           int line);
    void includeFile(FileContext& ctx, const std::string& value, int line, const char* what);
    void finishFile(FileContext& ctx);
    void addState(State state);
    void set(Setting& setting, const std::string& value, const FileContext& ctx, int line);
    void error(const std::string& file, int line, std::string text);
    void warning(const std::string& file, int line, std::string text);

    Model& model_;
    std::vector<Message>& messages_;
    std::set<std::string> seen_;
};

// The path of a file named by "#include" or "File =" in the file at
// fromFile: absolute as written, else relative to that file's folder.
std::string resolveRelative(const std::string& fromFile, const std::string& value);

}  // namespace sombreline
