// The list of lines the game keeps for the console, hover texts and file lists.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

class TStringList {
public:
    int Add(std::string s); // the index of the new line
    void Insert(int index, std::string s);
    void Delete(int index);
    void Clear() { lines_.clear(); }
    int Count() const { return static_cast<int>(lines_.size()); }

    std::string& operator[](int index) { return lines_.at(static_cast<std::size_t>(index)); }
    const std::string& operator[](int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& Lines() const { return lines_; }

    // Listeners of updates do not exist here; kept so the callers read as written.
    void BeginUpdate() {}
    void EndUpdate() {}

    // Replaces the content with the file's lines (see LoadTextLines). Throws EInOutError.
    void LoadFromFile(const std::string& path);
    // Each line with CRLF. Throws EInOutError.
    void SaveToFile(const std::string& path) const;

    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

private:
    std::vector<std::string> lines_;
};

} // namespace plat
