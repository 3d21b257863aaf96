/*
 * Splits the words after the program name into flags, option values and positional words in one
 * left-to-right pass, and answers lookups from what it stored. Repeated values stay in order.
 */
#include "tools/lumo-tool/ToolArgs.h"

namespace lumo::tool {

bool ToolArgs::Parse(int argc, char** argv, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flagOptions, std::string& error) {
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (!optionsDone && word == "--") {
            optionsDone = true;
        } else if (!optionsDone && word.size() > 2 && word.rfind("--", 0) == 0) {
            // The next word is taken as it stands, even when it starts with dashes: "--key --bot"
            // stores "--bot" under "--key" and sets no flag.
            if (valueOptions.count(word)) {
                if (i + 1 >= argc) {
                    error = word + " needs a value";
                    return false;
                }
                m_values[word].push_back(argv[++i]);
                m_ordered.emplace_back(word, m_values[word].back());
            } else if (flagOptions.count(word)) {
                m_flags.insert(word);
            } else {
                error = "unknown option " + word;
                return false;
            }
        } else {
            m_positional.push_back(std::move(word));
        }
    }
    return true;
}

std::optional<std::string> ToolArgs::value(const std::string& name) const {
    auto it = m_values.find(name);
    if (it == m_values.end()) return std::nullopt;
    // back() has an element here, because Parse creates a list only to add a value to it.
    return it->second.back();
}

std::vector<std::string> ToolArgs::values(const std::string& name) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace lumo::tool
