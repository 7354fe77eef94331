#pragma once
// The errors found while reading designer data: each names the file and the field, so a designer
// can fix the data without reading code. Readers keep going after an error so one load reports
// every problem at once.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RecordErrors {
public:
    // One line: "<file>: field '<field>': <message>" (no field part when `field` is empty).
    void Add(std::string_view file, std::string_view field, std::string_view message);

    // A line that is already complete (e.g. a parse error that names its file).
    void AddLine(std::string line) { _lines.push_back(std::move(line)); }

    bool Empty() const { return _lines.empty(); }
    size_t Count() const { return _lines.size(); }
    const std::vector<std::string>& Lines() const { return _lines; }
    // Every line, one per line of text.
    std::string Joined() const;
    // True when some line contains the text (tests).
    bool Contains(std::string_view text) const;

private:
    std::vector<std::string> _lines;
};

}  // namespace engine
