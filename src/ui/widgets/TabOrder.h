#pragma once

#include <initializer_list>

class wxWindow;

// Makes Tab walk the controls in the order given: the order a window lays
// them out in, top to bottom and left to right, whatever order they were
// created in. All of them share one parent; null entries are skipped.
void SetTabOrder(std::initializer_list<wxWindow*> controls);
