#pragma once

#include <string>

// Why the backend may not act for a job's owner; empty when it now acts as that owner.
std::string become_owner(const std::string& owner);
