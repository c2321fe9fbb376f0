#include "tools/quilan3_dir/csv.h"

namespace quilan::dirtool {
namespace {

bool is_blank(char ch) {
  return ch == ' ' || ch == '\t';
}

// Reads the fields of one line; false (with an error) when the line cannot be read.
class LineReader {
 public:
  LineReader(const std::string& text, int line, std::vector<CsvError>& errors)
      : text_(text), line_(line), errors_(errors) {}

  bool read(std::vector<CsvField>& fields) {
    for (;;) {
      CsvField field;
      if (!read_field(field)) return false;
      fields.push_back(field);
      if (at_ == text_.size()) return true;
      ++at_;  // the comma
    }
  }

 private:
  // A field as it stands, its blanks around it cut, or a quoted one.
  bool read_field(CsvField& field) {
    while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
    field.column = static_cast<int>(at_) + 1;
    if (at_ < text_.size() && text_[at_] == '"') return read_quoted(field);
    const std::size_t end = text_.find(',', at_);
    field.text = text_.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
    if (field.text.find('"') != std::string::npos)
      return fail(field.column + static_cast<int>(field.text.find('"')),
                  "a quote inside a field that does not begin with one");
    while (!field.text.empty() && is_blank(field.text.back())) field.text.pop_back();
    at_ = end == std::string::npos ? text_.size() : end;
    return true;
  }

  // A field in quotes, "" standing for a quote; only blanks may follow it.
  bool read_quoted(CsvField& field) {
    for (std::size_t i = at_ + 1;; ++i) {
      if (i >= text_.size()) return fail(field.column, "a quoted field without its closing quote");
      if (text_[i] != '"') {
        field.text += text_[i];
      } else if (i + 1 < text_.size() && text_[i + 1] == '"') {
        field.text += '"';
        ++i;
      } else {
        at_ = i + 1;
        while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
        if (at_ < text_.size() && text_[at_] != ',')
          return fail(static_cast<int>(at_) + 1, "text after a closing quote");
        return true;
      }
    }
  }

  // Records the error at `column` of this line; false, for the reader to return.
  bool fail(int column, const std::string& message) {
    errors_.push_back({line_, column, message});
    return false;
  }

  const std::string& text_;
  int line_;
  std::vector<CsvError>& errors_;
  std::size_t at_ = 0;
};

// Whether a field would read back otherwise without quotes: a comma, a quote, or blanks
// at an end that the reader cuts.
bool needs_quotes(const std::string& field) {
  return field.find_first_of(",\"") != std::string::npos ||
         (!field.empty() && (is_blank(field.front()) || is_blank(field.back())));
}

}  // namespace

void parse_csv(const std::string& bytes, std::vector<CsvError>& errors,
               const std::function<void(CsvRecord&)>& each) {
  int line = 0;
  CsvRecord record;
  for (std::size_t start = 0; start < bytes.size();) {
    if (++line > kMaxCsvLines) {
      errors.push_back(
          {line, 1, "more than " + std::to_string(kMaxCsvLines) + " lines: the rest is not read"});
      return;
    }
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string text = bytes.substr(start, end - start);
    start = end + 1;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.size() > kMaxCsvLineBytes) {
      errors.push_back({line, 1,
                        "a line of " + std::to_string(text.size()) +
                            " bytes; a line holds at most " + std::to_string(kMaxCsvLineBytes)});
      continue;
    }
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    record.line = line;
    record.fields.clear();
    if (LineReader(text, line, errors).read(record.fields)) each(record);
  }
}

std::string csv_line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    if (!needs_quotes(fields[i])) {
      line += fields[i];
      continue;
    }
    line += '"';
    for (char ch : fields[i]) line += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    line += '"';
  }
  return line + "\n";
}

}  // namespace quilan::dirtool
