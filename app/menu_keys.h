// The menu prompt, the reading of one accepted menu key, and acting on it.
#pragma once

namespace quilan {

void choice1();
void get_option();
void options();

}  // namespace quilan
