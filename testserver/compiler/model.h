// What the simulated Sombreline compiler learns from a conversation script or
// a phrase server, and the messages it reports about them.
#pragma once

#include <string>
#include <vector>

namespace sombreline {

enum class SourceKind { Conversation, PhraseServer };

// Phrase servers end in ".ps"; everything else (vxa, vxx, vxh, ...) is
// conversation script text.
SourceKind kindOfPath(const std::string& path);

struct Transition {
    std::string event;
    std::string target;
    std::string file;
    int line = 0;
};

struct State {
    std::string name;
    std::string type;
    std::string file;
    int line = 0;
    std::string gosub;
    std::string gotoConversation;
    std::string phraseId;
    std::vector<Transition> transitions;
};

struct Macro {
    std::string name;
    std::string value;
};

struct Prompt {
    std::string name;
    std::string wave;      // as written: the wave's file name without ".wav"
    std::string file;
    int line = 0;
    std::string wavefile;  // resolved server path of the wave
};

struct Phrase {
    std::string name;
    std::string file;
    int line = 0;
};

// A setting such as RootState, with where it was written.
struct Setting {
    std::string value;
    std::string file;
    int line = 0;
    int depth = -1;  // include depth of the file that set it; -1 = not set
};

struct Model {
    std::string sourcePath;
    SourceKind kind = SourceKind::Conversation;
    Setting rootState;
    Setting phraseServer;
    Setting promptPath;  // phrase server [Main] Path
    std::vector<State> states;
    std::vector<Macro> macros;
    std::vector<Prompt> prompts;
    std::vector<Phrase> phrases;
};

enum class Severity { Error, Warning };

struct Message {
    Severity severity = Severity::Error;
    std::string file;
    int line = 0;
    std::string text;
};

// Errors in the "$FILE:" "$LINE:" form, which the IDE counts; warnings in the
// bracketed "[ERROR]" form, which it lists without counting.
std::string formatMessage(const Message& message);

}  // namespace sombreline
