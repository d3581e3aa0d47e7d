#pragma once
// Which screens use a picture decides the pages it lies on: a screen's pages load when the
// screen is wanted and can go when it is left, so no page mixes pictures of unrelated screens.
#include <string>
#include <vector>

namespace baker {

// The group of a picture (sequence frames go by their sequence's name); throws naming a
// picture that no rule covers, so a new picture is placed on purpose.
std::string picture_group(const std::string& picture);

// Every group, in the order their pages are numbered.
const std::vector<std::string>& page_group_order();

// What the loader waits for before the title.
const std::vector<std::string>& first_page_groups();

}  // namespace baker
