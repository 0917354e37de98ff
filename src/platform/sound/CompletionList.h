#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The callbacks of each sound name, run every time that sound plays to its end.
class CompletionList {
public:
    void add(std::string const& name, std::function<void()> callback) { m_byName[name].push_back(std::move(callback)); }

    void run(std::string const& name) const
    {
        auto it = m_byName.find(name);
        if (it == m_byName.end())
            return;
        // A callback may add callbacks or play again; it runs on a copy of the list.
        auto callbacks = it->second;
        for (auto& callback : callbacks)
            callback();
    }

private:
    std::map<std::string, std::vector<std::function<void()>>> m_byName;
};

}
