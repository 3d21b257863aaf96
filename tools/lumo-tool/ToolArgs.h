#pragma once
// Command-line words split into positional arguments and "--name [value]"
// options, in any order.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lumo::tool {

class ToolArgs {
public:
    // valueOptions take the next word as their value; flagOptions take none.
    bool Parse(int argc, char** argv, const std::set<std::string>& valueOptions,
               const std::set<std::string>& flagOptions, std::string& error);

    const std::vector<std::string>& positional() const { return m_positional; }
    // The option's value (the last one when it was given more than once).
    std::optional<std::string> value(const std::string& name) const;
    // Every value of an option given more than once, in order.
    std::vector<std::string> values(const std::string& name) const;
    // Every option with a value, as (name, value), in the order given.
    const std::vector<std::pair<std::string, std::string>>& ordered() const { return m_ordered; }
    bool flag(const std::string& name) const { return m_flags.count(name) != 0; }

private:
    std::vector<std::string> m_positional;
    std::map<std::string, std::vector<std::string>> m_values;
    std::vector<std::pair<std::string, std::string>> m_ordered;
    std::set<std::string> m_flags;
};

}  // namespace lumo::tool
