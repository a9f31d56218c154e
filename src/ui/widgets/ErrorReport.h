#pragma once

class wxWindow;

// Shows the error that is being handled (call from a catch block): running
// out of memory as "Memory Error", any other refusal with its own message.
// Every window reports a failed command this way, so they all read alike.
void ReportCurrentError(wxWindow* parent);
