/*
 * Reads a main source line by line, follows #include lines and the File entries of import sections
 * into further files, and fills the shared Model and message list. Each file gets its own
 * FileContext, whose mode moves between the top level, the inside of a state, and a skipped script
 * or phrase block. parseLine dispatches on that mode, and finishFile reports a file that ends with
 * anything still open. Included files are read depth-first at the point where they are named, a
 * file already read is skipped, and the main file's settings win over those of included files.
 */
#include "parser.h"

#include "text.h"

#include <filesystem>
#include <fstream>

namespace sombreline {

namespace fs = std::filesystem;

namespace {

enum class Mode { Top, InState, ScriptBlock, PhraseBlock };

// The trailing CR is stripped so that CR LF and LF files read alike. A directory counts as
// unreadable.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in || fs::is_directory(path)) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

bool isComment(const std::string& t) { return t.rfind("//", 0) == 0 || t.rfind(";", 0) == 0; }

bool isImportSection(const std::string& section) {
    return section == "imports" || section == "import" || section == "template"
           || section == "templates";
}

// The next line that holds something other than blanks or a comment.
std::size_t nextSignificant(const std::vector<std::string>& lines, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::string t = trim(lines[i]);
        if (!t.empty() && !isComment(t)) return i;
    }
    return lines.size();
}

}  // namespace

// Holds the position within one file. state holds the state being read until its '}', and
// blockName with blockLine name the open script or phrase block for the end-of-file error.
struct Parser::FileContext {
    std::string path;
    SourceKind kind = SourceKind::Conversation;
    int depth = 0;
    std::string section;  // lower case, "" outside any section
    Mode mode = Mode::Top;
    State state;
    std::string blockName;
    int blockLine = 0;
};

std::string resolveRelative(const std::string& fromFile, const std::string& value) {
    fs::path target(value);
    if (target.is_absolute()) return target.lexically_normal().string();
    return (fs::path(fromFile).parent_path() / target).lexically_normal().string();
}

Parser::Parser(Model& model, std::vector<Message>& messages)
    : model_(model), messages_(messages) {}

void Parser::parseMain(const std::string& path) {
    model_.sourcePath = path;
    model_.kind = kindOfPath(path);
    parseFile(path, 0, path, 1, "source");
}

void Parser::parseFile(const std::string& path, int depth, const std::string& fromFile,
                       int fromLine, const char* what) {
    // A file already read (a header included twice, or files that include
    // each other) adds nothing the second time.
    const std::string key = fs::path(path).lexically_normal().string();
    // The key is the normalized path, so ./a.vxh and a.vxh are the same file. The main file's key
    // is recorded too, so a file that includes the main file adds nothing.
    if (!seen_.insert(key).second) return;

    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        // A missing main file is reported against itself, and a missing include is reported at the
        // line that named it.
        if (depth == 0)
            error(path, 1, "Cannot open source file " + path);
        else
            error(fromFile, fromLine, std::string(what) + " file not found: " + path);
        return;
    }
    FileContext ctx;
    ctx.path = path;
    ctx.kind = kindOfPath(path);
    ctx.depth = depth;
    for (std::size_t i = 0; i < lines.size(); ++i) parseLine(ctx, lines, i);
    finishFile(ctx);
}

void Parser::parseLine(FileContext& ctx, const std::vector<std::string>& lines,
                       std::size_t& index) {
    const int line = static_cast<int>(index) + 1;
    const std::string t = trim(lines[index]);

    // Inside a block, every line is skipped until one that starts with <end>. A script block then
    // returns to its state, and a phrase block returns to the top level.
    if (ctx.mode == Mode::ScriptBlock || ctx.mode == Mode::PhraseBlock) {
        if (startsWithNoCase(t, "<end>"))
            ctx.mode = ctx.mode == Mode::ScriptBlock ? Mode::InState : Mode::Top;
        return;  // JavaScript: not read here
    }
    if (t.empty() || isComment(t)) return;
    // Blank and comment lines are dropped before this point, so they are allowed inside a state.
    if (ctx.mode == Mode::InState) {
        parseStateLine(ctx, t, line);
        return;
    }
    if (startsWithNoCase(t, "#include")) {
        includeFile(ctx, t.substr(8), line, "Included");
        return;
    }
    // A section header sets the section for the entries below it even when the name is unknown.
    // Entries under an unknown section match no branch in parseSectionEntry and are ignored.
    if (t.front() == '[' && t.back() == ']') {
        ctx.section = lower(trim(t.substr(1, t.size() - 2)));
        static const char* const known[] = {"conversation", "main",  "macros",    "imports", "import",
                                            "template",     "templates", "prompts", "phrases"};
        bool isKnown = false;
        for (const char* k : known) isKnown = isKnown || ctx.section == k;
        if (!isKnown) warning(ctx.path, line, "Unknown section " + t + " is ignored");
        return;
    }
    if (startsWithNoCase(t, "<end>")) {
        error(ctx.path, line, "'<end>' found without an open script block");
        return;
    }
    if (t == "{" || t == "}") {
        error(ctx.path, line, "Unexpected '" + t + "' outside a state");
        return;
    }

    auto kv = splitKeyValue(t);
    if (!kv) {
        error(ctx.path, line, "Syntax error: " + t);
        return;
    }
    // In a phrase server, "Name = JavaScript" opens a phrase block. The phrase is recorded even
    // when its name is rejected.
    if (ctx.kind == SourceKind::PhraseServer && equalsNoCase(kv->value, "JavaScript")) {
        if (!isName(kv->key)) error(ctx.path, line, "Invalid phrase name \"" + kv->key + "\"");
        model_.phrases.push_back({kv->key, ctx.path, line});
        ctx.mode = Mode::PhraseBlock;
        ctx.blockName = kv->key;
        ctx.blockLine = line;
        return;
    }
    if (ctx.kind == SourceKind::Conversation) {
        // A state is "Name = Type" followed by "{", on the same line or the next.
        std::string type = kv->value;
        // "Menu = PlayPhrase {" opens a state at once. Otherwise the next line that is not blank
        // or a comment must be exactly "{", and index jumps to that line so the brace is not read
        // again.
        bool opens = !type.empty() && type.back() == '{';
        if (opens) {
            type = trim(type.substr(0, type.size() - 1));
        } else {
            const std::size_t next = nextSignificant(lines, index + 1);
            if (next < lines.size() && trim(lines[next]) == "{") {
                opens = true;
                index = next;
            }
        }
        if (opens) {
            if (!isName(kv->key)) error(ctx.path, line, "Invalid state name \"" + kv->key + "\"");
            if (type.empty()) error(ctx.path, line, "State \"" + kv->key + "\" has no type");
            ctx.state = State{};
            ctx.state.name = kv->key;
            ctx.state.type = type;
            ctx.state.file = ctx.path;
            ctx.state.line = line;
            ctx.mode = Mode::InState;
            return;
        }
    }
    // A key and value that opens no state is a setting and needs a section; outside any section it
    // is a syntax error.
    if (ctx.section.empty()) {
        error(ctx.path, line, "Syntax error: " + t);
        return;
    }
    parseSectionEntry(ctx, kv->key, kv->value, line);
}

void Parser::parseStateLine(FileContext& ctx, const std::string& t, int line) {
    const std::string& name = ctx.state.name;
    if (t == "}") {
        addState(std::move(ctx.state));
        ctx.state = State{};
        ctx.mode = Mode::Top;
        return;
    }
    auto kv = splitKeyValue(t);
    if (!kv) {
        error(ctx.path, line, "Syntax error in state \"" + name + "\": " + t);
        return;
    }
    const std::string key = lower(kv->key);
    if (key == "next") {
        const auto comma = kv->value.find(',');
        // "Next = Timeout, \"Menu\"" gives the event Timeout and the target Menu. Without a comma,
        // the whole value is the event and the target stays empty, which is an error.
        const std::string event = trim(kv->value.substr(0, comma));
        const std::string target =
            comma == std::string::npos ? std::string() : unquote(trim(kv->value.substr(comma + 1)));
        if (event.empty() || target.empty()) {
            error(ctx.path, line,
                  "Transition of state \"" + name + "\" needs an event and a target state");
            return;
        }
        ctx.state.transitions.push_back({event, target, ctx.path, line});
    } else if (key == "gosub") {
        ctx.state.gosub = unquote(kv->value);
    } else if (key == "goto") {
        ctx.state.gotoConversation = unquote(kv->value);
    } else if (key == "phraseid") {
        ctx.state.phraseId = unquote(kv->value);
    } else if (key == "script") {
        // The state stays open, so after the block's <end> line, parsing returns to the state.
        ctx.mode = Mode::ScriptBlock;
        ctx.blockName = name;
        ctx.blockLine = line;
    }
    // Any other "key = value" is a state property the IDE does not read.
}

void Parser::parseSectionEntry(FileContext& ctx, const std::string& key, const std::string& value,
                               int line) {
    const std::string& section = ctx.section;
    if (section == "macros") {
        if (!isName(key))
            error(ctx.path, line, "Invalid macro name \"" + key + "\"");
        else
            model_.macros.push_back({key, value});
    } else if (isImportSection(section)) {
        if (equalsNoCase(key, "File")) includeFile(ctx, value, line, "Imported");
    } else if (section == "conversation") {
        if (equalsNoCase(key, "RootState")) set(model_.rootState, unquote(value), ctx, line);
        if (equalsNoCase(key, "PhraseServer")) set(model_.phraseServer, unquote(value), ctx, line);
    } else if (section == "main") {
        if (equalsNoCase(key, "Path")) set(model_.promptPath, value, ctx, line);
    } else if (section == "prompts") {
        if (!isName(key) || value.empty())
            error(ctx.path, line, "Prompt line must read Name = WaveName");
        else
            model_.prompts.push_back({key, unquote(value), ctx.path, line, {}});
    } else if (section == "phrases") {
        // Any entry that reaches this point under [phrases] is reported, because a phrase is
        // recognized only as Name = JavaScript in a phrase server, which parseLine handles
        // earlier.
        error(ctx.path, line, "Phrase \"" + key + "\" must be written as " + key + " = JavaScript");
    }
}

void Parser::includeFile(FileContext& ctx, const std::string& value, int line, const char* what) {
    const std::string name = fileValue(value);
    if (name.empty()) {
        error(ctx.path, line, std::string(what) + " file name missing");
        return;
    }
    parseFile(resolveRelative(ctx.path, name), ctx.depth + 1, ctx.path, line, what);
}

void Parser::finishFile(FileContext& ctx) {
    // Modes belong to one file, so a state or block cannot continue into another file. Whatever is
    // still open at the end is reported at its opening line.
    switch (ctx.mode) {
    case Mode::InState:
        error(ctx.path, ctx.state.line, "State \"" + ctx.state.name + "\" is not closed by '}'");
        break;
    case Mode::ScriptBlock:
        error(ctx.path, ctx.blockLine,
              "'<end>' tag not found for the script block of state \"" + ctx.blockName + "\"");
        break;
    case Mode::PhraseBlock:
        error(ctx.path, ctx.blockLine,
              "'<end>' tag not found for phrase \"" + ctx.blockName + "\"");
        break;
    case Mode::Top:
        break;
    }
}

void Parser::addState(State state) { model_.states.push_back(std::move(state)); }

void Parser::set(Setting& setting, const std::string& value, const FileContext& ctx, int line) {
    // The main file's own setting wins over one from an included file.
    if (setting.depth >= 0 && !(ctx.depth == 0 && setting.depth > 0)) return;
    setting = Setting{value, ctx.path, line, ctx.depth};
}

void Parser::error(const std::string& file, int line, std::string text) {
    messages_.push_back({Severity::Error, file, line, std::move(text)});
}

void Parser::warning(const std::string& file, int line, std::string text) {
    messages_.push_back({Severity::Warning, file, line, std::move(text)});
}

}  // namespace sombreline
