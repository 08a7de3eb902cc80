#pragma once

#include <string>

namespace Foundation {

/// Puts "***" in the place of every password that stands in a URL ("http://user:password@host") in
/// a text for people.
void maskPasswords(std::string& text);

}  // namespace Foundation
