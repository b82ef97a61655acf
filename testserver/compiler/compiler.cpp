/*
 * Runs the simulated compile and turns its outcome into text. compile parses the main source
 * together with everything it pulls in, then runs either the conversation checks or the phrase
 * server checks, chosen by the kind taken from the path. renderXml writes the model as an XML
 * document. renderErrorFile writes one formatted message per line followed by a count summary, and
 * formatMessage picks the line's form from the severity.
 */
#include "compiler.h"

#include "checks.h"
#include "parser.h"
#include "text.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace sombreline {

SourceKind kindOfPath(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    // Only a dot after the last slash starts an extension, so "a.ps/main" is a conversation and
    // "a/b.PS" is a phrase server.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return hasExtension && equalsNoCase(path.substr(dot), ".ps") ? SourceKind::PhraseServer
                                                                 : SourceKind::Conversation;
}

namespace {
// A message is one line of the error file: a line break inside a name would
// split it.
std::string oneLine(std::string text) {
    std::replace_if(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
    return text;
}
}  // namespace

std::string formatMessage(const Message& m) {
    const std::string file = oneLine(m.file);
    const std::string line = std::to_string(m.line);
    const std::string text = oneLine(m.text);
    if (m.severity == Severity::Error) return "Error ($FILE:" + file + " $LINE:" + line + ") " + text;
    return "[" + file + "][" + line + "] warning [ERROR] " + text;
}

int CompileResult::errorCount() const {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [](const Message& m) {
        return m.severity == Severity::Error;
    }));
}

int CompileResult::warningCount() const {
    // Every message that is not an error counts as a warning, since Severity has only these two
    // values.
    return static_cast<int>(messages.size()) - errorCount();
}

CompileResult compile(const std::string& sourcePath, const CompileOptions& options) {
    CompileResult result;
    Parser parser(result.model, result.messages);
    parser.parseMain(sourcePath);
    // parseMain set the kind from the main path before reading any file, so a .ps source gets the
    // phrase server checks even when it could not be opened.
    if (result.model.kind == SourceKind::Conversation)
        checkConversation(result.model, options, result.messages);
    else
        checkPhraseServer(result.model, options, result.messages);
    return result;
}

std::string renderXml(const Model& model) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";

    auto script = doc.append_child("Script");
    script.append_attribute("Name") = model.sourcePath.c_str();
    // A conversation lists its states with their transitions. phraseid is written only when it is
    // set, while gosub and goto are written even when empty.
    if (model.kind == SourceKind::Conversation) {
        script.append_attribute("RootState") = model.rootState.value.c_str();
        script.append_attribute("PhraseServer") = model.phraseServer.value.c_str();
        auto states = script.append_child("States");
        for (const State& s : model.states) {
            auto e = states.append_child("State");
            e.append_attribute("name") = s.name.c_str();
            e.append_attribute("type") = s.type.c_str();
            e.append_attribute("file") = s.file.c_str();
            e.append_attribute("line") = s.line;
            e.append_attribute("gosub") = s.gosub.c_str();
            e.append_attribute("goto") = s.gotoConversation.c_str();
            if (!s.phraseId.empty()) e.append_attribute("phraseid") = s.phraseId.c_str();
            auto transitions = e.append_child("Transitions");
            for (const Transition& t : s.transitions) {
                auto te = transitions.append_child("Transition");
                te.append_attribute("event") = t.event.c_str();
                te.append_attribute("state") = t.target.c_str();
            }
        }
    }
    // Macros are written for either kind. Prompts, with the wavefile path the checks resolved, and
    // phrases are written only for a phrase server.
    auto macros = script.append_child("Macros");
    for (const Macro& m : model.macros) {
        auto e = macros.append_child("Macro");
        e.append_attribute("name") = m.name.c_str();
        e.text() = m.value.c_str();
    }
    if (model.kind == SourceKind::PhraseServer) {
        auto prompts = script.append_child("Prompts");
        for (const Prompt& p : model.prompts) {
            auto e = prompts.append_child("Prompt");
            e.append_attribute("name") = p.name.c_str();
            e.append_attribute("wavefile") = p.wavefile.c_str();
        }
        auto phrases = script.append_child("Phrases");
        for (const Phrase& p : model.phrases) {
            auto e = phrases.append_child("Phrase");
            e.append_attribute("name") = p.name.c_str();
            e.append_attribute("file") = p.file.c_str();
            e.append_attribute("line") = p.line;
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

std::string renderErrorFile(const CompileResult& result) {
    std::string out;
    for (const Message& m : result.messages) out += formatMessage(m) + "\n";
    const Model& model = result.model;
    // A conversation is counted by states and a phrase server by phrases and prompts, e.g.
    // "Compile finished: 3 states, 1 error(s), 2 warning(s)".
    const std::string counted = model.kind == SourceKind::Conversation
                                    ? std::to_string(model.states.size()) + " states"
                                    : std::to_string(model.phrases.size()) + " phrases, "
                                          + std::to_string(model.prompts.size()) + " prompts";
    out += "Compile finished: " + counted + ", "
           + std::to_string(result.errorCount()) + " error(s), "
           + std::to_string(result.warningCount()) + " warning(s)\n";
    return out;
}

}  // namespace sombreline
