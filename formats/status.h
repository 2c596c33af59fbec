// The outcome of reading or checking input: empty when all went well,
// otherwise one console line naming the file and the problem.
#pragma once

#include <string>
#include <utility>

namespace formats {

struct Status {
  std::string message;  // empty on success; else the complete message line, no line end

  bool ok() const { return message.empty(); }
  explicit operator bool() const { return ok(); }
  static Status failure(std::string text) { return Status{std::move(text)}; }
};

}  // namespace formats
