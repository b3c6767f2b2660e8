#pragma once

// The expectations of the window (tests/cases/window.tsv) and of the form library's controls
// (tests/cases/library.tsv), one case a row; each file's header says what its kinds' fields are.
// The files are built into each suite (WindowCases.inc and LibraryCases.inc, made by CMake from
// them), so that a program run under an emulator or on another machine needs no path to them.

#include "LibraryCases.inc"
#include "Utf8.h"
#include "WindowCases.inc"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cases {

// One file of cases: its name, for messages, and its text.
struct Table {
    const char* file;
    std::string_view text;
};
inline constexpr Table kWindow{"window.tsv", kWindowCases};
inline constexpr Table kLibrary{"library.tsv", kLibraryCases};

struct Row {
    const char* file = kWindow.file;
    int line = 0; // in the file
    std::string kind;
    std::string backends;
    std::vector<std::string> fields; // after the kind and the backends, unquoted

    // The kind's field `i`; empty past the last.
    const std::string& operator[](std::size_t i) const {
        static const std::string kEmpty;
        return i < fields.size() ? fields[i] : kEmpty;
    }
    int Int(std::size_t i) const {
        const std::string& f = (*this)[i];
        std::size_t used = 0;
        const int value = f.empty() ? 0 : std::stoi(f, &used);
        if (f.empty() || used != f.size())
            throw std::invalid_argument(Where() + ": \"" + f + "\" is not a number");
        return value;
    }
    bool Yes(std::size_t i) const {
        const std::string& f = (*this)[i];
        if (f != "yes" && f != "no")
            throw std::invalid_argument(Where() + ": \"" + f + "\" is neither yes nor no");
        return f == "yes";
    }
    std::u16string Text(std::size_t i) const;
    bool AppliesTo(std::string_view backend) const {
        if (backends == "all")
            return true;
        for (std::size_t at = 0; at <= backends.size();) {
            std::size_t end = backends.find(',', at);
            if (end == std::string::npos)
                end = backends.size();
            if (std::string_view(backends).substr(at, end - at) == backend)
                return true;
            at = end + 1;
        }
        return false;
    }
    // Where the row is, for a failure's message and a test's name.
    std::string Where() const { return file + (":" + std::to_string(line)); }
    std::string Id() const { return "line" + std::to_string(line); }
};

// A row in a test's name and messages: where it is, with its fields.
inline void PrintTo(const Row& row, std::ostream* os) {
    *os << row.Where() << ":";
    for (const std::string& field : row.fields)
        *os << " \"" << field << "\"";
}

inline std::vector<Row> Parse(const Table& table) {
    const std::string_view text = table.text;
    std::vector<Row> rows;
    int line = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view content = text.substr(at, end - at);
        at = end + 1;
        ++line;
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        if (content.empty() || content.front() == '#')
            continue;
        std::vector<std::string> fields;
        for (std::size_t from = 0;;) {
            const std::size_t tab = content.find('\t', from);
            std::string_view field = content.substr(from, tab - from);
            if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
                field = field.substr(1, field.size() - 2);
            fields.emplace_back(field);
            if (tab == std::string_view::npos)
                break;
            from = tab + 1;
        }
        if (fields.size() < 2)
            throw std::invalid_argument(table.file + (":" + std::to_string(line)) +
                                        ": no backends");
        Row row{table.file, line, fields[0], fields[1], {fields.begin() + 2, fields.end()}};
        rows.push_back(std::move(row));
    }
    return rows;
}

// Every row of one kind in `table`, in the file's order.
inline std::vector<Row> Of(std::string_view kind, const Table& table = kWindow) {
    static const std::vector<Row> window = Parse(kWindow), library = Parse(kLibrary);
    std::vector<Row> rows;
    for (const Row& row : &table == &kLibrary ? library : window)
        if (row.kind == kind)
            rows.push_back(row);
    if (rows.empty())
        throw std::invalid_argument(table.file + (" has no rows of kind " + std::string(kind)));
    return rows;
}

// The rows of one kind in `table` that apply to `backend`, in the file's order; each row passed
// over is said on the standard output.
inline std::vector<Row> For(std::string_view kind, std::string_view backend,
                            const Table& table = kWindow) {
    std::vector<Row> rows;
    for (Row& row : Of(kind, table)) {
        if (row.AppliesTo(backend))
            rows.push_back(std::move(row));
        else
            std::printf("%s is not for this backend\n", row.Where().c_str());
    }
    return rows;
}

inline std::u16string Row::Text(std::size_t i) const {
    return Utf16((*this)[i]);
}

// The words of a field, split at blanks.
inline std::vector<std::string> Words(std::string_view field) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < field.size();) {
        const std::size_t end = std::min(field.find(' ', at), field.size());
        if (end > at)
            words.emplace_back(field.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// The names of field `i` joined by + (as Shift+Ctrl), each taken for its flag in `names`; the empty
// field is no flag.
template <class Flags>
Flags Joined(const Row& row, std::size_t i,
             const std::vector<std::pair<std::string_view, Flags>>& names) {
    Flags flags{};
    const std::string& field = row[i];
    for (std::size_t at = 0; at < field.size();) {
        const std::size_t end = std::min(field.find('+', at), field.size());
        const std::string_view name = std::string_view(field).substr(at, end - at);
        const auto found = std::find_if(names.begin(), names.end(),
                                        [name](const auto& entry) { return entry.first == name; });
        if (found == names.end())
            throw std::invalid_argument(row.Where() + ": no " + std::string(name));
        flags |= found->second;
        at = end + 1;
    }
    return flags;
}

// One key of a row's keys: a character typed, or a key named in braces.
struct Key {
    char16_t character = 0; // when not a named key
    std::string name;       // Backspace, Delete, Home, End
};

inline std::vector<Key> Keys(std::string_view keys) {
    std::vector<Key> out;
    const std::u16string text = Utf16(keys);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t close = text.find(u'}', i);
        if (text[i] == u'{' && close != std::u16string::npos) {
            out.push_back({0, std::string(text.begin() + i + 1, text.begin() + close)});
            i = close;
        } else {
            out.push_back({text[i], {}});
        }
    }
    return out;
}

} // namespace cases
