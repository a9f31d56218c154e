#pragma once

#include "core/dice/CustomDice.h"
#include "support/RefPtr.h"

#include <vector>

class wxXmlNode;

// Whether a custom dice file was read whole: each die element of the file
// says what the die it became writes back (attributes in any order, blanks
// between elements aside), and the list holds nothing else. A file read in
// part (an id or a number the reader does not take, a comment that cuts a
// name short, two dice of one id) would lose what was not read the next time
// the dice are saved.
bool FileReadWhole(const wxXmlNode& root, const std::vector<const wxXmlNode*>& dieElements,
                   const std::vector<RefPtr<CustomDice>>& dice);
