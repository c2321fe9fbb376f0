#pragma once

#include <string>

// Appends everything readable from `input` to the regular file at the absolute `path`,
// with the caller's rights; on a failure nothing stays appended. Returns why it failed,
// empty on success.
std::string append_document(int input, const std::string& path);
