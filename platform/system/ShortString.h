// A counted string of fixed capacity, the kind the game's records hold: a text assigned to it
// is cut to its N characters at once, so what the game holds in memory is always what a
// record would store, not only once the record is written.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace plat {

template <std::size_t N> class TShortString {
public:
    static constexpr std::size_t Capacity = N;

    TShortString() = default;
    TShortString(std::string text) : text_(std::move(text)) { Cut(); }
    TShortString(const char* text) : TShortString(std::string(text)) {}
    TShortString(std::string_view text) : TShortString(std::string(text)) {}

    TShortString& operator=(std::string text) {
        text_ = std::move(text);
        Cut();
        return *this;
    }
    TShortString& operator=(const char* text) { return *this = std::string(text); }

    operator const std::string&() const { return text_; }
    operator std::string_view() const { return text_; }
    const std::string& str() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }
    char operator[](std::size_t i) const { return text_[i]; }
    void clear() { text_.clear(); }

    // One comparison for every kind of text, so a text that converts to the type is never cut
    // before it is compared.
    friend bool operator==(const TShortString& a, std::string_view b) { return a.text_ == b; }
    friend std::string operator+(const TShortString& a, std::string_view b) {
        return a.text_ + std::string(b);
    }
    friend std::string operator+(std::string_view a, const TShortString& b) {
        return std::string(a) + b.text_;
    }
    friend std::ostream& operator<<(std::ostream& out, const TShortString& s) { return out << s.text_; }

private:
    void Cut() {
        if (text_.size() > N) text_.resize(N);
    }

    std::string text_;
};

} // namespace plat
