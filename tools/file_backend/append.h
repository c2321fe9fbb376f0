#pragma once

#include <functional>
#include <string>

// Appends everything readable from `input` to the regular file at the absolute `path`,
// with the caller's rights; on a failure nothing stays appended. `input_ended`, when
// given, says at the end of the input whether it was the whole document (empty) or why
// not. Returns why it failed, empty on success.
std::string append_document(int input, const std::string& path,
                            const std::function<std::string()>& input_ended = nullptr);
