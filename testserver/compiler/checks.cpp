/*
 * Runs the checks that follow parsing on a Model and appends each finding as a Message carrying
 * its file and line. checkConversation builds the set of state names once, then looks for
 * duplicates, settles or checks the root state, checks transitions and RunConversation
 * destinations, and, when the options ask for it, walks the states from the root. checkRoot must
 * run before that walk because it fills in a missing root state. checkPhraseServer flags duplicate
 * phrases and prompts, then resolves each prompt's wave to a path under the prompt folder and
 * writes that path into the prompt.
 */
#include "checks.h"

#include "text.h"

#include <deque>
#include <filesystem>
#include <map>
#include <set>

namespace sombreline {

namespace fs = std::filesystem;

namespace {

void add(std::vector<Message>& messages, Severity severity, const std::string& file, int line,
         std::string text) {
    messages.push_back({severity, file, line, std::move(text)});
}

std::string where(const std::string& file, int line) {
    return file + " line " + std::to_string(line);
}

// A sub-conversation is named by the start of its file name; it is looked for
// beside the calling script.
bool conversationExists(const std::string& scriptPath, const std::string& name) {
    std::error_code ec;
    const fs::path folder = fs::path(scriptPath).parent_path();
    // Only the folder's direct entries are scanned. A folder that cannot be read yields no entries
    // through ec, so the destination counts as missing. The match is on the start of the file
    // name, so the name "Sub" also accepts Subway.vxa.
    for (const auto& entry : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const std::string file = entry.path().filename().string();
        const std::string ext = lower(entry.path().extension().string());
        if ((ext == ".vxa" || ext == ".vxx") && startsWithNoCase(file, name)) return true;
    }
    return false;
}

void checkDuplicates(const Model& model, std::vector<Message>& messages) {
    std::map<std::string, const State*> byName;
    for (const State& state : model.states) {
        // The first state of each name stays in the map, so every later copy is reported and
        // points back to that first one.
        auto [it, inserted] = byName.emplace(state.name, &state);
        if (!inserted)
            add(messages, Severity::Error, state.file, state.line,
                "Duplicate state \"" + state.name + "\", first defined at "
                    + where(it->second->file, it->second->line));
    }
}

void checkRoot(Model& model, const std::set<std::string>& names, std::vector<Message>& messages) {
    // A depth below zero means no file set RootState. In that case the first state written in the
    // main source becomes the root, falling back to the first state overall when the main source
    // has none. No message is given, and an empty model leaves the root empty.
    if (model.rootState.depth < 0) {
        // Without RootState the conversation starts at its first state.
        for (const State& state : model.states) {
            if (state.file == model.sourcePath) {
                model.rootState.value = state.name;
                break;
            }
        }
        if (model.rootState.value.empty() && !model.states.empty())
            model.rootState.value = model.states.front().name;
        return;
    }
    if (!names.count(model.rootState.value))
        add(messages, Severity::Error, model.rootState.file, model.rootState.line,
            "Root state \"" + model.rootState.value + "\" is not defined");
}

void checkStates(const Model& model, const std::set<std::string>& names,
                 std::vector<Message>& messages) {
    for (const State& state : model.states) {
        for (const Transition& t : state.transitions) {
            // A target of NULL, in any letter case, is accepted without being a state.
            if (!equalsNoCase(t.target, "NULL") && !names.count(t.target))
                add(messages, Severity::Error, t.file, t.line,
                    "Unknown target state \"" + t.target + "\" in transition \"" + t.event
                        + "\" of state \"" + state.name + "\"");
        }
        if (state.type != "RunConversation") continue;
        // gosub wins when both are given. Only the chosen name is looked for, beside the file that
        // wrote the state.
        const std::string& destination =
            state.gosub.empty() ? state.gotoConversation : state.gosub;
        if (destination.empty())
            add(messages, Severity::Warning, state.file, state.line,
                "RunConversation state \"" + state.name + "\" names no conversation (gosub or goto)");
        else if (!conversationExists(state.file, destination))
            add(messages, Severity::Warning, state.file, state.line,
                "Conversation \"" + destination + "\" run by state \"" + state.name
                    + "\" was not found");
    }
}

void checkReachable(const Model& model, std::vector<Message>& messages) {
    std::map<std::string, const State*> byName;
    for (const State& state : model.states) byName.emplace(state.name, &state);
    std::set<std::string> reached;
    // A breadth-first walk from the root. Each name is expanded at most once, and names with no
    // state (unknown targets, NULL or an empty root) are dropped, so the queue runs dry.
    std::deque<std::string> queue{model.rootState.value};
    while (!queue.empty()) {
        const std::string name = queue.front();
        queue.pop_front();
        auto it = byName.find(name);
        if (it == byName.end() || !reached.insert(name).second) continue;
        for (const Transition& t : it->second->transitions) queue.push_back(t.target);
    }
    for (const State& state : model.states) {
        if (!reached.count(state.name))
            add(messages, Severity::Warning, state.file, state.line,
                "State \"" + state.name + "\" can never be reached");
    }
}

}  // namespace

void checkConversation(Model& model, const CompileOptions& options,
                       std::vector<Message>& messages) {
    std::set<std::string> names;
    for (const State& state : model.states) names.insert(state.name);
    checkDuplicates(model, messages);
    checkRoot(model, names, messages);
    checkStates(model, names, messages);
    if (options.deadStates) checkReachable(model, messages);
}

void checkPhraseServer(Model& model, const CompileOptions& options,
                       std::vector<Message>& messages) {
    std::map<std::string, const Phrase*> phrases;
    for (const Phrase& phrase : model.phrases) {
        auto [it, inserted] = phrases.emplace(phrase.name, &phrase);
        if (!inserted)
            add(messages, Severity::Error, phrase.file, phrase.line,
                "Duplicate phrase \"" + phrase.name + "\", first defined at "
                    + where(it->second->file, it->second->line));
    }
    std::map<std::string, const Prompt*> prompts;
    for (const Prompt& prompt : model.prompts) {
        auto [it, inserted] = prompts.emplace(prompt.name, &prompt);
        if (!inserted)
            add(messages, Severity::Error, prompt.file, prompt.line,
                "Duplicate prompt \"" + prompt.name + "\", first defined at "
                    + where(it->second->file, it->second->line));
    }
    if (model.prompts.empty()) return;

    std::string folder = options.promptFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) {
        add(messages, Severity::Error, model.sourcePath, 1,
            "No prompt folder given: prompt waves cannot be located");
        return;
    }
    // [Main] Path lists the prompt directories, separated by ";", each used
    // exactly as written.
    std::vector<std::string> directories;
    const std::string& path = model.promptPath.value;
    // The loop runs up to and including path.size() so that the last piece is taken, and empty
    // pieces are skipped. "en;;fr" gives en and fr, and an empty Path gives no directories.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(';', start), path.size());
        if (end > start) directories.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (directories.empty())
        add(messages, Severity::Warning, model.sourcePath, 1,
            "No prompt directories in [Main] Path; prompts are looked for in " + folder);

    for (Prompt& prompt : model.prompts) {
        std::string wave = prompt.wave;
        // The .wav ending is added unless it is already there: "hello" becomes hello.wav, while
        // "x.WAV" stays as written.
        if (!(wave.size() > 4 && equalsNoCase(wave.substr(wave.size() - 4), ".wav"))) wave += ".wav";
        std::vector<std::string> candidates;
        for (const std::string& dir : directories) candidates.push_back(folder + "/" + dir + "/" + wave);
        // Without directories, the wave is looked for straight under the folder.
        if (candidates.empty()) candidates.push_back(folder + "/" + wave);
        // New waves are named after their directory, so that is the best
        // guess for a wave that is missing.
        prompt.wavefile = candidates.front();
        // With the directories en and fr, the wave fr_hi.wav starts with fr, so the guess is
        // folder/fr/fr_hi.wav.
        for (std::size_t i = 0; i < directories.size(); ++i)
            if (wave.rfind(directories[i], 0) == 0) {
                prompt.wavefile = candidates[i];
                break;
            }
        bool found = false;
        // The first candidate that exists, taken in Path order, replaces the guess. The guess
        // stays only when none exists, and then a warning is added.
        for (const std::string& candidate : candidates) {
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec)) {
                prompt.wavefile = candidate;
                found = true;
                break;
            }
        }
        if (!found)
            add(messages, Severity::Warning, prompt.file, prompt.line,
                "Wave file " + wave + " of prompt \"" + prompt.name + "\" not found below " + folder);
    }
}

}  // namespace sombreline
