/*
 * Keeps the lines in one vector; inserting and deleting check the index before touching it, while
 * loading and saving pass the whole vector to the text-file helpers.
 */
#include "platform/system/StringList.h"

#include "platform/system/Files.h"

#include <stdexcept>

namespace plat {

int TStringList::Add(std::string s) {
    lines_.push_back(std::move(s));
    return Count() - 1;
}

void TStringList::Insert(int index, std::string s) {
    // An index equal to Count() is allowed and appends, whereas Delete stops at Count() - 1.
    if (index < 0 || index > Count()) throw std::out_of_range("List index out of bounds");
    lines_.insert(lines_.begin() + index, std::move(s));
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds");
    lines_.erase(lines_.begin() + index);
}

void TStringList::LoadFromFile(const std::string& path) {
    lines_ = LoadTextLines(path);
}

void TStringList::SaveToFile(const std::string& path) const {
    SaveTextLines(path, lines_);
}

} // namespace plat
